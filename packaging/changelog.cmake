# Run by CPack on the files it is about to pack: the package's history is signed by the
# package's maintainer (packaging/maintainer.cmake), as a Debian changelog is.
file(GLOB_RECURSE changelogs LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/changelog.gz")
list(FILTER changelogs INCLUDE REGEX "/doc/lumivant/changelog\\.gz$")
if(NOT changelogs)
  message(FATAL_ERROR "no changelog among the files to pack")
endif()
set(PROJECT_VERSION "${CPACK_PACKAGE_VERSION}")
set(LUMIVANT_MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
foreach(changelog IN LISTS changelogs)
  get_filename_component(folder "${changelog}" DIRECTORY)
  configure_file("${CPACK_LUMIVANT_CHANGELOG}" "${folder}/changelog" @ONLY)
  execute_process(COMMAND gzip -9 -n -f "${folder}/changelog" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
