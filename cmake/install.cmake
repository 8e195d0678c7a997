# What `cmake --install BUILD --prefix PREFIX` puts where, and the Debian package `cpack -G DEB`
# makes of the same files. Only the program and its data: no test, benchmark or tool.
#
# The folders are fixed, not GNUInstallDirs' cache variables: the program finds its textures at
# ../share/hoverdrift/texture/ from its own folder, so bin/ and share/ must stay side by side.
set(HOVERDRIFT_INSTALL_BIN bin)
set(HOVERDRIFT_INSTALL_DATA share)

install(TARGETS hoverdrift RUNTIME DESTINATION ${HOVERDRIFT_INSTALL_BIN})
# HOVERDRIFT_TEXTURE_FILES: the seven the build draws (tools/CMakeLists.txt).
install(FILES ${HOVERDRIFT_TEXTURE_FILES}
  DESTINATION ${HOVERDRIFT_INSTALL_DATA}/hoverdrift/texture)
install(FILES data/hoverdrift.desktop DESTINATION ${HOVERDRIFT_INSTALL_DATA}/applications)
# Drawn from the program's own model by tools/make_icon.sh and committed, so that building and
# packaging need no display.
install(FILES data/hoverdrift.png
  DESTINATION ${HOVERDRIFT_INSTALL_DATA}/icons/hicolor/128x128/apps)
# The manual page, with the version the project states and the controls of the program's own
# table (tools/make_manpage.cpp).
configure_file(data/hoverdrift.6.in ${CMAKE_BINARY_DIR}/hoverdrift.6.in @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/hoverdrift.6
  COMMAND make_manpage ${CMAKE_BINARY_DIR}/hoverdrift.6.in ${CMAKE_BINARY_DIR}/hoverdrift.6
  DEPENDS make_manpage ${CMAKE_BINARY_DIR}/hoverdrift.6.in
  COMMENT "Writing the manual page with the program's controls")
add_custom_target(manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/hoverdrift.6)
install(FILES ${CMAKE_BINARY_DIR}/hoverdrift.6 DESTINATION ${HOVERDRIFT_INSTALL_DATA}/man/man6)

# The Debian package: hoverdrift_<version>_<arch>.deb, installed under /usr.
set(HOVERDRIFT_MAINTAINER "Hoverdrift maintainers <maintainers@hoverdrift.invalid>"
  CACHE STRING "Name and e-mail address for the Debian package's Maintainer field")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hoverdrift)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "helicopter to fly over a ground of coloured squares in a textured sky")
# The one paragraph under the summary line; the lines keep within 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Hoverdrift shows a textured helicopter standing on a ground of coloured squares
inside a textured sky sphere, with six cone-shaped trees around it. Take off,
fly and land with the keyboard, orbit the camera by dragging with the mouse,
and use the right-button menu to reset the scene, switch the lighting on and
off, or quit. It draws with OpenGL 1.1 through GLUT.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HOVERDRIFT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the program is linked with, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
