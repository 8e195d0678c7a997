# Test programs for this area.
# The shell's callbacks called as GLUT calls them: animations, keys, menu, drag, projection.
hoverdrift_gl_test(test_app_flight SOURCES test_app_flight.cpp LIBS hoverdrift_app)
