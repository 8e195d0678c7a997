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
# What the tests' runners save of a process that hangs or crashes, and what a test program saves
# of its own crash, with a fixture that does either on request.
add_executable(process_state_fixture process_state_fixture.cpp)
target_link_libraries(process_state_fixture PRIVATE hoverdrift_testprocess)
hoverdrift_gl_test(test_process_state SOURCES test_process_state.cpp
  LIBS hoverdrift_testx hoverdrift_testrun)
target_compile_definitions(test_process_state PRIVATE
  FIXTURE="$<TARGET_FILE:process_state_fixture>")
add_dependencies(test_process_state process_state_fixture)
# The sanitizer runtime's defaults in every executable of a sanitizer build, and LeakSanitizer's
# check beside a dynamic TLS block where the runtime misreads one without them.
if(HOVERDRIFT_SANITIZE)
  add_library(leak_check_tls_module MODULE leak_check_tls_module.cpp)
  add_executable(leak_check_fixture leak_check_fixture.cpp)
  target_include_directories(leak_check_fixture PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(leak_check_fixture PRIVATE ${CMAKE_DL_LIBS})
  hoverdrift_gl_test(test_sanitizer_defaults SOURCES test_sanitizer_defaults.cpp
    LIBS hoverdrift_testx hoverdrift_testrun)
  target_compile_definitions(test_sanitizer_defaults PRIVATE
    LEAK_CHECK_FIXTURE="$<TARGET_FILE:leak_check_fixture>"
    LEAK_CHECK_TLS_MODULE="$<TARGET_FILE:leak_check_tls_module>")
  add_dependencies(test_sanitizer_defaults leak_check_fixture leak_check_tls_module hoverdrift
    textures)
endif()
# The test rounds themselves (tools/rounds.sh): each test run once, a round that fails on any
# failure and on finding no test, and the soak's table of failed runs.
hoverdrift_test(test_rounds SOURCES test_rounds.cpp LIBS hoverdrift_testrun)
# The libraries' faults the tests work around, shown as they were found: in the sanitizer round
# the test program's own leak check holds the workaround to them.
hoverdrift_gl_test(test_library_faults SOURCES test_library_faults.cpp LIBS X11::X11 Xi)
