# Test programs for the frame's speed-ups. The test draws the program's own scene with its own
# textures, so it needs them built beside it in ./texture/.
# The frame from display lists and a culled ground against the literal drawing: pixels and state.
hoverdrift_gl_test(test_draw_cache SOURCES test_draw_cache.cpp LIBS hoverdrift_app)
add_dependencies(test_draw_cache textures)
