# Version information (the file's properties on Windows) for every program
# and library of the Windows build: one generated resource script per target,
# Korean/Unicode strings from the project's version and a description.
#
#   zm_version_info_everywhere()   every executable and shared library outside
#                                  tests/ and bench/, called once at the end
#
# A target's description is its ZM_DESCRIPTION property, else one of the
# table below, else a general one. A target whose own resource script has a
# VERSIONINFO keeps that one.
set(ZM_DESCRIPTIONS
  "ZMX=주마로 모의투자 통신 게이트웨이"
  "ZMZone=주마로 존 컨트롤 라이브러리"
  "zm_trader=주마로 모의투자 거래 화면 (예제 클라이언트)"
  "zm_client=주마로 예제 클라이언트 (패킷 입출력)"
  "zmcommdec=디코더 라이브러리 (대역)"
  "zmxlive=동반 프로그램 (대역)"
  "zm_zones=주마로 존 갤러리")

function(zm_version_info target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(ZM_V_FILETYPE VFT_APP)
  elseif(type STREQUAL "SHARED_LIBRARY")
    set(ZM_V_FILETYPE VFT_DLL)
  else()
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(src ${sources})
    if(src MATCHES "\\.rc$")
      if(NOT IS_ABSOLUTE ${src})
        set(src ${source_dir}/${src})
      endif()
      if(EXISTS ${src})
        file(STRINGS ${src} has_version REGEX "VERSIONINFO")
        if(has_version)
          return()
        endif()
      endif()
    endif()
  endforeach()
  get_target_property(ZM_V_DESCRIPTION ${target} ZM_DESCRIPTION)
  if(NOT ZM_V_DESCRIPTION)
    set(ZM_V_DESCRIPTION "주마로 개발 도구")
    foreach(entry ${ZM_DESCRIPTIONS})
      if(entry MATCHES "^${target}=(.*)$")
        set(ZM_V_DESCRIPTION "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  set(ZM_V_MAJOR ${PROJECT_VERSION_MAJOR})
  set(ZM_V_MINOR ${PROJECT_VERSION_MINOR})
  set(ZM_V_PATCH ${PROJECT_VERSION_PATCH})
  set(ZM_V_INTERNAL ${target})
  set(ZM_V_FILENAME "$<TARGET_FILE_NAME:${target}>")
  file(READ ${PROJECT_SOURCE_DIR}/cmake/version.rc.in template)
  string(CONFIGURE "${template}" script @ONLY)
  set(out ${CMAKE_BINARY_DIR}/version/${target}.rc)
  file(GENERATE OUTPUT ${out} CONTENT "${script}")
  target_sources(${target} PRIVATE ${out})
endfunction()

function(zm_version_info_in dir)
  if(dir MATCHES "/(tests|bench)(/|$)")
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    zm_version_info(${t})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    zm_version_info_in(${d})
  endforeach()
endfunction()

function(zm_version_info_everywhere)
  if(WIN32)
    zm_version_info_in(${PROJECT_SOURCE_DIR})
  endif()
endfunction()
