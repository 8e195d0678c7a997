# Test programs for this area.
# The shell's callbacks called as GLUT calls them: animations, keys, menu, drag, projection.
hoverdrift_gl_test(test_app_flight SOURCES test_app_flight.cpp LIBS hoverdrift_app)
# The flight's state machine inside GLUT's real main loop: which idle callback is installed.
hoverdrift_gl_test(test_app_main_loop SOURCES test_app_main_loop.cpp LIBS hoverdrift_app)
# The test sees every timer the pace arms on its way to GLUT.
target_link_options(test_app_main_loop PRIVATE -Wl,--wrap=glutTimerFunc)
# Arrow keys with SHIFT, CTRL and ALT, and the left drag, as real X input through XTEST. The
# test takes the X input focus and the pointer, so it runs alone among tests that do the same.
hoverdrift_gl_test(test_app_input SOURCES test_app_input.cpp
  LIBS hoverdrift_app X11::X11 X11::Xtst)
set_tests_properties(test_app_input PROPERTIES RESOURCE_LOCK x_input_focus)
# The built program end to end: started on an X server of its own, `t` pressed, watched until it
# flies, ended through the menu's " Quit".
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_app_end_to_end SOURCES test_app_end_to_end.cpp LIBS hoverdrift_testx)
  target_compile_definitions(test_app_end_to_end PRIVATE
    HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>")
  add_dependencies(test_app_end_to_end hoverdrift textures)
else()
  message(WARNING "Xvfb not found: the end-to-end test of the program is left out")
endif()

# The real program's start-up when a texture is missing or refused.
hoverdrift_test(test_startup SOURCES test_startup.cpp LIBS hoverdrift_testrun)
target_compile_definitions(test_startup PRIVATE HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>")
add_dependencies(test_startup hoverdrift textures)
# The animations' pace on a fake clock: steps per second at any frame rate, the bound per frame.
hoverdrift_test(test_pace SOURCES test_pace.cpp LIBS hoverdrift_app)
# The window in a real GLUT window: resized by X, the help panel over the scene, screenshots.
hoverdrift_gl_test(test_app_window SOURCES test_app_window.cpp LIBS hoverdrift_app X11::X11)
add_dependencies(test_app_window textures)
# The built program in everyday use with real X input: the start line, no processor while it
# waits, full screen, Esc and the window manager's close, screenshots, a folder that takes none.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_app_everyday SOURCES test_app_everyday.cpp
    LIBS hoverdrift_testx hoverdrift_testrun)
  target_compile_definitions(test_app_everyday PRIVATE HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>")
  add_dependencies(test_app_everyday hoverdrift textures)
endif()

# The command line: what the program takes out of argv and leaves for glutInit, and the real
# program's --help, --version and usage errors without an X display.
hoverdrift_test(test_command_line SOURCES test_command_line.cpp LIBS hoverdrift_app hoverdrift_testrun)
target_compile_definitions(test_command_line PRIVATE
  HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>"
  HOVERDRIFT_EXPECTED_VERSION="${PROJECT_VERSION}")
add_dependencies(test_command_line hoverdrift)
# Where the real program reads its textures from, laid out folder by folder around a copy of it.
hoverdrift_test(test_texture_folder SOURCES test_texture_folder.cpp
  LIBS hoverdrift_app hoverdrift_testrun)
target_compile_definitions(test_texture_folder PRIVATE HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>")
add_dependencies(test_texture_folder hoverdrift textures)
# GLUT's options through the program's parsing, and --fullscreen, on an X server of the test's own.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_command_line_window SOURCES test_command_line_window.cpp
    LIBS hoverdrift_testx)
  target_compile_definitions(test_command_line_window PRIVATE
    HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>")
  add_dependencies(test_command_line_window hoverdrift textures)
endif()
