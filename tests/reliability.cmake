# Long runs of the transforms.
hoverdrift_test(test_long_run SOURCES test_long_run.cpp LIBS hoverdrift_scene)
# The whole program under LeakSanitizer: flown, landed, reset and ended through the menu with real
# X input on an X server of its own. Only the sanitizer build has a program that checks itself.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_leak_run SOURCES test_leak_run.cpp LIBS hoverdrift_testx hoverdrift_testrun)
  target_compile_definitions(test_leak_run PRIVATE
    HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>"
    HOVERDRIFT_PROGRAM_SANITIZED=$<BOOL:${HOVERDRIFT_SANITIZE}>
    HOVERDRIFT_LSAN_SUPPRESSIONS="${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
  add_dependencies(test_leak_run hoverdrift textures)
  # It moves the pointer and the focus, if only on its own server, like the other input tests.
  set_tests_properties(test_leak_run PROPERTIES
    RESOURCE_LOCK x_input_focus
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
    TIMEOUT 900)
endif()
# Thousands of real frames: init() and display() of the program with spinning rotors and the
# lights switched through the menu; the process's memory must stay flat.
hoverdrift_gl_test(test_long_frames SOURCES test_long_frames.cpp LIBS hoverdrift_app)
add_dependencies(test_long_frames textures)
