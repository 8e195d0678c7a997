# What `cmake --install BUILD --prefix PREFIX` puts where. Only the program and its data: no test,
# benchmark or tool. The Debian package (debian/, built by tools/package.sh) installs the same files
# with HOVERDRIFT_GAMES_LAYOUT on.
#
# The folders are fixed, not GNUInstallDirs' cache variables: the program finds its textures from
# its own folder (../share/hoverdrift/texture/, or ../share/games/hoverdrift/texture/ in the games
# layout), so the two folders must stay side by side.
option(HOVERDRIFT_GAMES_LAYOUT
  "Install as Debian Policy wants a game: the program in games/, its data in share/games/hoverdrift/"
  OFF)
if(HOVERDRIFT_GAMES_LAYOUT)
  set(HOVERDRIFT_INSTALL_BIN games)
  set(HOVERDRIFT_INSTALL_TEXTURES share/games/hoverdrift/texture)
else()
  set(HOVERDRIFT_INSTALL_BIN bin)
  set(HOVERDRIFT_INSTALL_TEXTURES share/hoverdrift/texture)
endif()
# Where the desktop, the software centres and man look, in either layout.
set(HOVERDRIFT_INSTALL_DATA share)
# The application's id: the desktop entry's and the AppStream metadata's file names.
set(HOVERDRIFT_APP_ID io.github.hoverdrift.hoverdrift)

install(TARGETS hoverdrift RUNTIME DESTINATION ${HOVERDRIFT_INSTALL_BIN})
# HOVERDRIFT_TEXTURE_FILES: the seven the build draws (tools/CMakeLists.txt).
install(FILES ${HOVERDRIFT_TEXTURE_FILES} DESTINATION ${HOVERDRIFT_INSTALL_TEXTURES})
install(FILES data/${HOVERDRIFT_APP_ID}.desktop DESTINATION ${HOVERDRIFT_INSTALL_DATA}/applications)
# What a software centre lists: summary, description, content rating, screenshot.
install(FILES data/${HOVERDRIFT_APP_ID}.metainfo.xml
  DESTINATION ${HOVERDRIFT_INSTALL_DATA}/metainfo)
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
