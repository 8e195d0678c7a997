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
# A damaged texture of each kind: the decoder's message, then the file and its folder.
hoverdrift_test(test_texture_messages SOURCES test_texture_messages.cpp LIBS hoverdrift_testrun)
target_compile_definitions(test_texture_messages PRIVATE
  HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>")
add_dependencies(test_texture_messages hoverdrift textures)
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
# GLUT's -geometry checked before GLUT sees it, with and without a display, and a -display that
# cannot be opened.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_glut_options SOURCES test_glut_options.cpp
    LIBS hoverdrift_app hoverdrift_testx hoverdrift_testrun)
  target_compile_definitions(test_glut_options PRIVATE
    HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>")
  add_dependencies(test_glut_options hoverdrift textures)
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
# The help panel and the status line in windows of every shape: every letter inside the window,
# and the default panel as it always was.
hoverdrift_gl_test(test_overlay_fit SOURCES test_overlay_fit.cpp LIBS hoverdrift_app X11::X11)
add_dependencies(test_overlay_fit textures)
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

# The pause with the step loop's own timers, each timer seen on its way to GLUT: no step and no
# timer while paused, a take-off paused half-way, the rotors after it, the window hidden.
hoverdrift_gl_test(test_pause SOURCES test_pause.cpp LIBS hoverdrift_app)
target_link_options(test_pause PRIVATE -Wl,--wrap=glutTimerFunc)
# The answers in the window: what each key says, the limits, screenshots, and the notice's drawing.
hoverdrift_gl_test(test_notices SOURCES test_notices.cpp LIBS hoverdrift_app hoverdrift_testrun)
add_dependencies(test_notices textures)
# The test sees every frame the program asks GLUT for.
target_link_options(test_notices PRIVATE -Wl,--wrap=glutPostRedisplay)
# The pause in the built program on an X server of the test's own: no frame and no processor
# while paused, the window unmapped or covered.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_pause_program SOURCES test_pause_program.cpp LIBS hoverdrift_testx)
  target_compile_definitions(test_pause_program PRIVATE
    HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>")
  add_dependencies(test_pause_program hoverdrift textures)
endif()
# Letter keys on any layout: the rule, and the real program on an X server of the test's own
# whose layouts setxkbmap sets, driven by real key events.
# The program's cases need setxkbmap (Debian's x11-xkb-utils) and skip without it.
if(HOVERDRIFT_XVFB_PROGRAM)
  find_program(HOVERDRIFT_SETXKBMAP_PROGRAM setxkbmap)
  if(NOT HOVERDRIFT_SETXKBMAP_PROGRAM)
    set(HOVERDRIFT_SETXKBMAP_PROGRAM "")
  endif()
  hoverdrift_gl_test(test_letter_keys SOURCES test_letter_keys.cpp
    LIBS hoverdrift_app hoverdrift_testx hoverdrift_testrun X11::X11 X11::Xtst
    SKIPPABLE "LetterKeysProgram.*")
  target_compile_definitions(test_letter_keys PRIVATE
    HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>"
    HOVERDRIFT_SETXKBMAP="${HOVERDRIFT_SETXKBMAP_PROGRAM}")
  add_dependencies(test_letter_keys hoverdrift textures)
endif()
# The demo lets the user look: the inputs that act during it and those that end it, and its line.
hoverdrift_gl_test(test_demo_look SOURCES test_demo_look.cpp LIBS hoverdrift_app hoverdrift_testrun)
add_dependencies(test_demo_look textures)
# The README's table of controls held to the program's own, row by row.
hoverdrift_test(test_readme_controls SOURCES test_readme_controls.cpp
  LIBS hoverdrift_app hoverdrift_testrun)
# Every row of the table of controls driven through the shell's callbacks with real X input
# through XTEST, the right-button menu chosen from with clicks; it takes the input focus too.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_app_controls SOURCES test_app_controls.cpp
    LIBS hoverdrift_app hoverdrift_testx hoverdrift_testrun)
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
