# The sanitizer builds: HOVERDRIFT_SANITIZE for AddressSanitizer with UndefinedBehaviorSanitizer
# (the second round of tools/test.sh), HOVERDRIFT_TSAN for ThreadSanitizer (tools/soak.sh with
# HOVERDRIFT_TSAN=1). The runtime's defaults, cmake/sanitizer_defaults.cpp, are linked into every
# executable such a build makes, the program, the tests, the tools and the benchmark alike, so that
# none runs without them; a test that sets ASAN_OPTIONS of its own keeps them too, as the
# environment only adds to the defaults.
if(HOVERDRIFT_SANITIZE AND HOVERDRIFT_TSAN)
  message(FATAL_ERROR "HOVERDRIFT_SANITIZE and HOVERDRIFT_TSAN need build folders of their own: "
                      "AddressSanitizer and ThreadSanitizer cannot share a program")
endif()
if(HOVERDRIFT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(HOVERDRIFT_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(HOVERDRIFT_SANITIZE OR HOVERDRIFT_TSAN)
  add_library(hoverdrift_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp)
  # Every executable made from here on links the object; libraries do not need it.
  link_libraries(
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:hoverdrift_sanitizer_defaults>)
endif()
