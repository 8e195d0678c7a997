# Test programs for this area: the icon, the install and the Debian package.

# The committed icon against what make_icon draws now, on the test run's display.
hoverdrift_gl_test(test_icon SOURCES test_icon.cpp LIBS hoverdrift_testrun)
target_compile_definitions(test_icon PRIVATE MAKE_ICON="$<TARGET_FILE:make_icon>")
add_dependencies(test_icon make_icon textures)

# The tools the checks run. tools/deps.sh installs them for the README's test command, so a test
# that needs one fails, rather than skips, when it is missing.
find_program(HOVERDRIFT_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(HOVERDRIFT_MAN man)
find_program(HOVERDRIFT_GROFF groff)
find_program(HOVERDRIFT_DPKG dpkg)
find_program(HOVERDRIFT_DPKG_DEB dpkg-deb)

if(HOVERDRIFT_XVFB_PROGRAM)
  foreach(t test_install test_package)
    hoverdrift_gl_test(${t} SOURCES ${t}.cpp LIBS hoverdrift_testx hoverdrift_testrun hoverdrift_app)
    target_compile_definitions(${t} PRIVATE
      HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>"
      HOVERDRIFT_EXPECTED_VERSION="${PROJECT_VERSION}"
      HOVERDRIFT_CMAKE="${CMAKE_COMMAND}"
      HOVERDRIFT_CPACK="${CMAKE_CPACK_COMMAND}"
      HOVERDRIFT_DESKTOP_FILE_VALIDATE="${HOVERDRIFT_DESKTOP_FILE_VALIDATE}"
      HOVERDRIFT_MAN="${HOVERDRIFT_MAN}"
      HOVERDRIFT_GROFF="${HOVERDRIFT_GROFF}"
      HOVERDRIFT_DPKG="${HOVERDRIFT_DPKG}"
      HOVERDRIFT_DPKG_DEB="${HOVERDRIFT_DPKG_DEB}")
    add_dependencies(${t} hoverdrift textures)
    # Both run the build's install script, which writes the build folder's install manifest.
    set_tests_properties(${t} PROPERTIES RESOURCE_LOCK hoverdrift_install_script)
  endforeach()
endif()

# The scripts' configurations of the shared build folder, in either order, in a scratch copy of
# the project; the second order builds the program there.
hoverdrift_test(test_scripts SOURCES test_scripts.cpp LIBS hoverdrift_testrun)
set_tests_properties(test_scripts PROPERTIES TIMEOUT 1800)
