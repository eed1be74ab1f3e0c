# The distribution's hardening flags for every target, so that the program, its tests and its
# package are one build: the stack protector, fortified libc calls, format checks, read-only
# relocations bound at start (dpkg-buildflags), with stack clash and control-flow protection
# where the compiler has them (this dpkg-buildflags does not give them yet). The optimisation
# and debug levels stay the build type's. dpkg-buildflags, run in the source folder, maps that
# folder to "." in debug information: the binary does not depend on where the checkout lies.
#
# Under the sanitizers fortification is left out: their Debug build does not optimise, which
# fortification needs (glibc warns, an error here), and AddressSanitizer checks every access the
# fortified calls would check. The coverage build does not optimise either, so that its counts
# follow the source lines, and keeps its source paths whole for the report.
include(CheckCXXCompilerFlag)
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(lumivant_distribution_flags kind result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE flags
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
  if(LUMIVANT_SANITIZE OR LUMIVANT_COVERAGE)
    list(FILTER flags EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
  endif()
  # The coverage report finds each source by the path its counters were compiled with.
  if(LUMIVANT_COVERAGE)
    list(FILTER flags EXCLUDE REGEX "^-ffile-prefix-map=")
  endif()
  set(${result} ${flags} PARENT_SCOPE)
endfunction()

lumivant_distribution_flags(CPPFLAGS preprocessor_flags)
lumivant_distribution_flags(CXXFLAGS compiler_flags)
lumivant_distribution_flags(LDFLAGS linker_flags)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "have${flag}" have_flag)
  check_cxx_compiler_flag(${flag} ${have_flag})
  if(${have_flag})
    list(APPEND compiler_flags ${flag})
  endif()
endforeach()
add_compile_options(${preprocessor_flags} ${compiler_flags})
add_link_options(${linker_flags})
