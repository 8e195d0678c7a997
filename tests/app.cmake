# Test programs for this area.
# The shell's callbacks called as GLUT calls them: animations, keys, menu, drag, projection.
hoverdrift_gl_test(test_app_flight SOURCES test_app_flight.cpp LIBS hoverdrift_app)
# The flight's state machine inside GLUT's real main loop: which idle callback is installed.
hoverdrift_gl_test(test_app_main_loop SOURCES test_app_main_loop.cpp LIBS hoverdrift_app)
