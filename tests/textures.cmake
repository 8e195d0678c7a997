# Test programs for this area.

# Runs the texture tool itself; building the test also brings the build's texture/ folder up to
# date, which the test compares with fresh runs.
hoverdrift_test(test_textures SOURCES test_textures.cpp)
target_compile_definitions(test_textures PRIVATE MAKE_TEXTURES="$<TARGET_FILE:make_textures>")
add_dependencies(test_textures textures)
