# The hardening Debian builds every program with (what `dpkg-buildflags` gives with
# hardening=+all), set once here for the program, its tests, the tools and the benchmark alike, so
# that a plain `cmake` build, the test rounds and the Debian package run the same kind of code:
# a stack protector on every function with an array or an address taken, probes that keep a large
# stack frame from jumping over the guard page, control-flow protection where the processor has
# it, a position-independent executable, and the relocations read-only and bound at start.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  # The flag's own result variable, so each is checked once per build folder.
  string(MAKE_C_IDENTIFIER "HOVERDRIFT_HAS${flag}" has)
  check_cxx_compiler_flag(${flag} ${has})
  if(${has})
    add_compile_options(${flag})
  endif()
endforeach()

# Checked fortified string and memory calls need the optimiser's view of object sizes: without
# optimisation glibc warns that _FORTIFY_SOURCE does nothing, so the Debug and the sanitizer builds
# (-O0) go without it; the sanitizers check every access themselves. A level a packager already
# passes (CPPFLAGS from dpkg-buildflags) wins.
if(NOT HOVERDRIFT_SANITIZE AND NOT "${CMAKE_CXX_FLAGS} $ENV{CPPFLAGS}" MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

check_linker_flag(CXX "LINKER:-z,relro,-z,now" HOVERDRIFT_HAS_RELRO_NOW)
if(HOVERDRIFT_HAS_RELRO_NOW)
  add_link_options("LINKER:-z,relro,-z,now")
endif()
