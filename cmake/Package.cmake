# The package a Windows developer takes away (CPack, one zip), made from the
# release preset:
#   bin/       ZMX.exe, ZMZone.dll, the trading screen zm_trader.exe and the
#              stand-in decoder library ZMCommDEC.dll that ZMX.exe checks for
#   images/    the combo arrow, at ../images/buttons/combo.bmp from bin/
#   include/   zmzone/, classlib/, packet/ and drawing/ headers
#   lib/       the import library of ZMZone.dll and the static libraries a
#              host links: the class library (UTF-16 form), the packet record
#              and the off-screen drawing context
#   README.txt
# `cpack` installs what is built and does not build everything first: the
# package step builds the targets above, then runs cpack.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS ZMX ZMZone zm_trader RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
# The stand-in decoder: the library alone, its import library is of no use.
install(FILES $<TARGET_FILE:zmcommdec> DESTINATION bin)
foreach(lib zm_classlib_w zm_packet zm_drawing_w)
  install(TARGETS ${lib} ARCHIVE DESTINATION lib)
endforeach()
foreach(dir zmzone classlib packet drawing)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION include/${dir} FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/zmzone/res/combo.bmp DESTINATION images/buttons)
install(FILES ${PROJECT_SOURCE_DIR}/tools/package/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zumaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME zumaro-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
