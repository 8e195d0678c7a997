# Test programs for this area.

# Runs the texture tool itself; building the test also brings the build's texture/ folder up to
# date, which the test compares with fresh runs.
hoverdrift_test(test_textures SOURCES test_textures.cpp)
# The build's own list of textures, with commas: a semicolon would split the definition.
string(REPLACE ";" "," HOVERDRIFT_TEXTURE_LIST "${HOVERDRIFT_TEXTURES}")
target_compile_definitions(test_textures PRIVATE MAKE_TEXTURES="$<TARGET_FILE:make_textures>"
  HOVERDRIFT_TEXTURE_LIST="${HOVERDRIFT_TEXTURE_LIST}")
target_include_directories(test_textures PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_dependencies(test_textures textures)
