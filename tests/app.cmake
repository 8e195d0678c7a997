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
  LIBS hoverdrift_app hoverdrift_testx X11::X11 X11::Xtst)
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
hoverdrift_gl_test(test_app_window SOURCES test_app_window.cpp LIBS hoverdrift_app X11::X11
  SKIPPABLE "AppWindow.AScreenshotThatCannotBeWrittenSaysWhyAndLeavesNothing")
add_dependencies(test_app_window textures)
# The built program in everyday use with real X input: the start line, no processor while it
# waits, full screen, Esc and the window manager's close, screenshots, a folder that takes none.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_app_everyday SOURCES test_app_everyday.cpp
    LIBS hoverdrift_testx hoverdrift_testrun
    SKIPPABLE "Everyday.AWorkingDirectoryThatTakesNoFilesGivesAMessageAndTheProgramGoesOn")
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
# Frames a second on a fake clock: the status line's second and the five seconds of --fps.
hoverdrift_test(test_frame_rate SOURCES test_frame_rate.cpp LIBS hoverdrift_app)
# The helicopter's shadow in a real GLUT window: the pixels it darkens against its outline found
# apart from the program, at three heights; the rest of the frame, the state and the frame after.
hoverdrift_gl_test(test_shadow SOURCES test_shadow.cpp LIBS hoverdrift_testframe)
add_dependencies(test_shadow textures)
# The status line in a real GLUT window: its values against the flight, its line, its drawing.
hoverdrift_gl_test(test_status_line SOURCES test_status_line.cpp LIBS hoverdrift_app)
add_dependencies(test_status_line textures)
# The mouse wheel as real X input through XTEST: notches zoom as z and x do, frame for frame.
hoverdrift_gl_test(test_app_wheel SOURCES test_app_wheel.cpp
  LIBS hoverdrift_app hoverdrift_testx X11::X11 X11::Xtst)
add_dependencies(test_app_wheel textures)
set_tests_properties(test_app_wheel PROPERTIES RESOURCE_LOCK x_input_focus)
# Held arrows with real X input on an X server of the test's own, at keyboard repeat rates it
# sets: the distance of a hold of so many steps, the keys held together, modifiers changed during
# a hold, releases in the window and in another one. Run with Mesa's default rasteriser threads
# and with one, which draws at another pace.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_app_hold SOURCES test_app_hold.cpp
    LIBS hoverdrift_app hoverdrift_testx X11::X11 X11::Xtst)
  add_dependencies(test_app_hold textures)
  add_test(NAME test_app_hold_one_thread COMMAND test_app_hold)
  set_tests_properties(test_app_hold_one_thread PROPERTIES
    ENVIRONMENT "HOVERDRIFT_TEST_OUTPUT=${HOVERDRIFT_TEST_OUTPUT};HOVERDRIFT_SOURCE_DIR=${PROJECT_SOURCE_DIR};HOVERDRIFT_BINARY_DIR=${CMAKE_BINARY_DIR};LP_NUM_THREADS=1"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
# The demo flight step by step: a round within the flight limits around the trees and back to the
# ground, the same path every round, and any input giving control back.
hoverdrift_gl_test(test_app_demo SOURCES test_app_demo.cpp LIBS hoverdrift_app)

# The README's table of controls held to the program's own, row by row.
hoverdrift_test(test_readme_controls SOURCES test_readme_controls.cpp
  LIBS hoverdrift_app hoverdrift_testrun)
# Every row of the table of controls driven through the shell's callbacks with real X input
# through XTEST, the right-button menu chosen from with clicks; it takes the input focus too.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_app_controls SOURCES test_app_controls.cpp
    LIBS hoverdrift_app hoverdrift_testx hoverdrift_testrun hoverdrift_testpad)
  set_tests_properties(test_app_controls PROPERTIES RESOURCE_LOCK x_input_focus)
endif()
# The built program under a real window manager (openbox, started by the test on an X server of
# its own) and after one has gone, leaving a stale check window on the root.
if(HOVERDRIFT_XVFB_PROGRAM)
  # The cases that need openbox skip without it.
  hoverdrift_gl_test(test_app_window_manager SOURCES test_app_window_manager.cpp
    LIBS hoverdrift_testx hoverdrift_testrun
    SKIPPABLE "*UnderOpenbox*:*ThroughOpenbox*:*by_openbox*")
  target_compile_definitions(test_app_window_manager PRIVATE
    HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>")
  add_dependencies(test_app_window_manager hoverdrift textures)
endif()
# The X error handler against real errors on an X server of the test's own.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_x_errors SOURCES test_x_errors.cpp LIBS hoverdrift_testx hoverdrift_app)
endif()
# The flight's state machine alone, without a window: each phase, t, l and Reset in each, and the
# steps of a take-off and a landing. The animations' requests for a frame are counted, not drawn.
hoverdrift_test(test_flight_state SOURCES test_flight_state.cpp LIBS hoverdrift_app)
target_link_options(test_flight_state PRIVATE -Wl,--wrap=glutPostRedisplay)
# SDL's virtual joysticks as the tests' gamepads and flight sticks.
add_library(hoverdrift_testpad STATIC support/VirtualPad.cpp)
target_include_directories(hoverdrift_testpad PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(hoverdrift_testpad PUBLIC GTest::gtest PkgConfig::SDL2)
# The gamepads as the platform reads them, with virtual pads plugged in and pulled out: lines,
# shares past the dead zone, presses, a flight stick, the bounds; SDL refusing to start, through
# SDL_InitSubSystem wrapped.
hoverdrift_test(test_gamepads SOURCES test_gamepads.cpp LIBS hoverdrift_app hoverdrift_testpad)
target_link_options(test_gamepads PRIVATE -Wl,--wrap=SDL_InitSubSystem)
# The gamepads flying the helicopter through the real step path, in a real GLUT window: sticks
# against the held arrows, shares past the dead zone, the arrows' rules, pads pulled out and a
# second plugged in, the step loop's timers with and without a pad (glutTimerFunc wrapped), and
# SDL refusing to start (SDL_InitSubSystem wrapped).
hoverdrift_gl_test(test_app_gamepad SOURCES test_app_gamepad.cpp LIBS hoverdrift_app hoverdrift_testpad)
target_link_options(test_app_gamepad PRIVATE -Wl,--wrap=glutTimerFunc -Wl,--wrap=SDL_InitSubSystem)
