# Test programs for the frame's speed-ups. The test draws the program's own scene with its own
# textures, so it needs them built beside it in ./texture/.
# The frame from display lists and a culled ground against the literal drawing: pixels and state.
hoverdrift_gl_test(test_draw_cache SOURCES test_draw_cache.cpp LIBS hoverdrift_testframe)
add_dependencies(test_draw_cache textures)
# The same over a thousand random views, two frames each, colour, depth, stencil and state, and
# under GL states that keep the sky first. Under the sanitizers a frame costs several times as
# much: that round draws fewer random views.
hoverdrift_gl_test(test_frame_identity SOURCES test_frame_identity.cpp LIBS hoverdrift_testframe)
add_dependencies(test_frame_identity textures)
if(HOVERDRIFT_SANITIZE)
  target_compile_definitions(test_frame_identity PRIVATE HOVERDRIFT_RANDOM_VIEWS=300)
else()
  target_compile_definitions(test_frame_identity PRIVATE HOVERDRIFT_RANDOM_VIEWS=1000)
endif()
# The same at other window sizes (full HD, a wide and a tall shape), through the program's reshape:
# fixed views and a tenth as many random views at each size.
hoverdrift_gl_test(test_frame_identity_sizes SOURCES test_frame_identity_sizes.cpp
  LIBS hoverdrift_testframe)
add_dependencies(test_frame_identity_sizes textures)
if(HOVERDRIFT_SANITIZE)
  target_compile_definitions(test_frame_identity_sizes PRIVATE HOVERDRIFT_RANDOM_VIEWS=300)
else()
  target_compile_definitions(test_frame_identity_sizes PRIVATE HOVERDRIFT_RANDOM_VIEWS=1000)
endif()
# The program's trial of the hand-overs in the first frames of a run: which way it keeps, fed frame
# times.
hoverdrift_test(test_hand_over_trial SOURCES test_hand_over_trial.cpp LIBS hoverdrift_core)
# Which renderers and thread counts get the frame's hand-overs, and the flushes a frame makes.
hoverdrift_gl_test(test_hand_over_rule SOURCES test_hand_over_rule.cpp
  LIBS hoverdrift_testframe hoverdrift_testrun ${CMAKE_DL_LIBS})
add_dependencies(test_hand_over_rule textures)
