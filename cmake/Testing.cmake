# zm_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [SERIAL]
#             [PREFIX <text>])
# PREFIX names the native cases <text><Suite.Case>, so "ctest -R" finds them
# by the room's name.
# Natively every test case is its own CTest test; under Wine each start costs,
# so a Windows test binary is one CTest test.
include(GoogleTest)
enable_testing()

function(zm_add_test name)
  cmake_parse_arguments(T "SERIAL" "PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name})
    set(tests ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  else()
    gtest_discover_tests(${name} TEST_PREFIX "${T_PREFIX}" DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 120 LABELS "${T_LABELS}")
    return()
  endif()
  if(T_LABELS)
    set_tests_properties(${tests} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_SERIAL)
    set_tests_properties(${tests} PROPERTIES RESOURCE_LOCK zmx_instance)
  endif()
endfunction()
