# Test programs for this area.
# The conformance images live outside the repository: without them that case skips.
hoverdrift_test(test_bmp_decode SOURCES test_bmp_decode.cpp LIBS hoverdrift_dib
  SKIPPABLE "BmpConformance.*")
target_include_directories(test_bmp_decode PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
hoverdrift_gl_test(test_bmp_load SOURCES test_bmp_load.cpp LIBS hoverdrift_scene)
