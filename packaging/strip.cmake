# Run by CPack on the files it is about to pack: every ELF file loses its symbols, its debug
# information and the compiler's notes, as a Debian package ships them.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(COMMAND "${CPACK_LUMIVANT_STRIP}" --remove-section=.comment
                          --remove-section=.note --strip-all "${file}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
