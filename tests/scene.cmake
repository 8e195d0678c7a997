# Test programs for this area.
hoverdrift_gl_test(test_world SOURCES test_world.cpp LIBS hoverdrift_scene)
hoverdrift_gl_test(test_light SOURCES test_light.cpp LIBS hoverdrift_scene)
hoverdrift_gl_test(test_scene_draw SOURCES test_scene_draw.cpp LIBS hoverdrift_scene)
# The real program's first frames: init() loads the textures the build draws into <build>/texture/.
hoverdrift_gl_test(test_first_frame SOURCES test_first_frame.cpp LIBS hoverdrift_app)
add_dependencies(test_first_frame textures)
