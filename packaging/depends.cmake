# Run by CPack on the files it is about to pack: the package depends on the shared libraries
# its ELF files link, as dpkg-shlibdeps finds them. CPack could find them itself, but it would
# then also give the package maintainer scripts that run ldconfig, for the modules in
# /usr/lib/lumivant, which the program loads by their path and which are no libraries of the
# system's.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(GLOB_RECURSE files LIST_DIRECTORIES false "${root}/*")
set(elf_files)
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    list(APPEND elf_files "${file}")
  endif()
endforeach()

# dpkg-shlibdeps runs in a source package (an empty one of its own) and knows a package's root
# by its DEBIAN folder, which is made for the run only, so that nothing of it is packed.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/depends")
file(MAKE_DIRECTORY "${work}/debian" "${root}/DEBIAN")
file(TOUCH "${work}/debian/control")
execute_process(COMMAND dpkg-shlibdeps -O ${elf_files} WORKING_DIRECTORY "${work}"
                OUTPUT_VARIABLE substitutions RESULT_VARIABLE failed)
file(REMOVE_RECURSE "${root}/DEBIAN" "${work}")
if(failed)
  message(FATAL_ERROR "dpkg-shlibdeps failed on ${elf_files}")
endif()
string(REGEX MATCH "shlibs:Depends=([^\n]*)" found "${substitutions}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
