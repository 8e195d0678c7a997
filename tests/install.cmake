# Test programs for this area: the icon, the install and the Debian package.

# The committed icon against what make_icon draws now, on the test run's display.
hoverdrift_gl_test(test_icon SOURCES test_icon.cpp LIBS hoverdrift_testrun)
target_compile_definitions(test_icon PRIVATE MAKE_ICON="$<TARGET_FILE:make_icon>")
add_dependencies(test_icon make_icon textures)

# The tools the checks run. tools/deps.sh installs them for the README's test command, so a test
# that needs one fails, rather than skips, when it is missing.
find_program(HOVERDRIFT_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(HOVERDRIFT_APPSTREAMCLI appstreamcli)
find_program(HOVERDRIFT_MAN man)
find_program(HOVERDRIFT_GROFF groff)
find_program(HOVERDRIFT_DPKG dpkg)
find_program(HOVERDRIFT_DPKG_DEB dpkg-deb)
find_program(HOVERDRIFT_BASH bash)
find_program(HOVERDRIFT_LINTIAN lintian)
find_program(HOVERDRIFT_HARDENING_CHECK hardening-check)

if(HOVERDRIFT_XVFB_PROGRAM)
  foreach(t test_install test_package)
    hoverdrift_gl_test(${t} SOURCES ${t}.cpp LIBS hoverdrift_testx hoverdrift_testrun hoverdrift_app)
    target_compile_definitions(${t} PRIVATE
      HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>"
      HOVERDRIFT_EXPECTED_VERSION="${PROJECT_VERSION}"
      HOVERDRIFT_CMAKE="${CMAKE_COMMAND}"
      HOVERDRIFT_DESKTOP_FILE_VALIDATE="${HOVERDRIFT_DESKTOP_FILE_VALIDATE}"
      HOVERDRIFT_APPSTREAMCLI="${HOVERDRIFT_APPSTREAMCLI}"
      HOVERDRIFT_MAN="${HOVERDRIFT_MAN}"
      HOVERDRIFT_GROFF="${HOVERDRIFT_GROFF}"
      HOVERDRIFT_DPKG="${HOVERDRIFT_DPKG}"
      HOVERDRIFT_DPKG_DEB="${HOVERDRIFT_DPKG_DEB}"
      HOVERDRIFT_BASH="${HOVERDRIFT_BASH}"
      HOVERDRIFT_LINTIAN="${HOVERDRIFT_LINTIAN}"
      HOVERDRIFT_HARDENING_CHECK="${HOVERDRIFT_HARDENING_CHECK}"
      HOVERDRIFT_CXX="${CMAKE_CXX_COMPILER}"
      HOVERDRIFT_READELF="${CMAKE_READELF}"
      HOVERDRIFT_OBJDUMP="${CMAKE_OBJDUMP}")
    add_dependencies(${t} hoverdrift textures)
  endforeach()
  target_sources(hoverdrift_testrun PRIVATE support/Hardening.cpp)
  # Whether this build's program has fortified calls: cmake/hardening.cmake leaves them out at -O0.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug" OR HOVERDRIFT_SANITIZE)
    target_compile_definitions(test_install PRIVATE HOVERDRIFT_FORTIFIED=0)
  else()
    target_compile_definitions(test_install PRIVATE HOVERDRIFT_FORTIFIED=1)
  endif()
  # It runs the build's install script, which writes the build folder's install manifest.
  set_tests_properties(test_install PROPERTIES RESOURCE_LOCK hoverdrift_install_script)
  # tools/package.sh builds the program once more for the package, and lintian reads all of it:
  # a minute or two on a quiet machine, several on a busy one. `ctest -LE package` leaves it out.
  set_tests_properties(test_package PROPERTIES LABELS package TIMEOUT 1200)
endif()

# The scripts' configurations of the shared build folder, in either order, in a scratch copy of
# the project; the second order builds the program there.
hoverdrift_test(test_scripts SOURCES test_scripts.cpp LIBS hoverdrift_testrun)
set_tests_properties(test_scripts PROPERTIES TIMEOUT 1800)
# tools/package.sh stopping, before it builds, on a changelog at another version than CMake's.
hoverdrift_test(test_package_version SOURCES test_package_version.cpp LIBS hoverdrift_testrun)
