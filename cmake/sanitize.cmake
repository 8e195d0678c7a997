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

# The executables defined in `dir` and the folders beneath it, by target name: what
# test_sanitizer_defaults looks at, rather than whatever executable files the build folder holds
# (one left there by an earlier layout of the build was never linked with the defaults).
function(hoverdrift_executables_below out dir)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    hoverdrift_executables_below(below ${subdir})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Writes the paths of every executable the build defines, one a line, to `file`; called once all
# of them are defined.
function(hoverdrift_list_executables file)
  hoverdrift_executables_below(targets ${PROJECT_SOURCE_DIR})
  list(TRANSFORM targets REPLACE "^(.+)$" "$<TARGET_FILE:\\1>")
  list(JOIN targets "\n" lines)
  file(GENERATE OUTPUT ${file} CONTENT "${lines}\n")
endfunction()
