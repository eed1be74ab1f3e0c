# Read by CPack when `make package` makes the package. Its maintainer is whoever builds it, as
# Debian's own tools take it from the environment: DEBFULLNAME for the name and DEBEMAIL for the
# address, which may carry the name as well ("Name <address>"). Without them it is the address
# the build was configured with, if any, and otherwise a placeholder, which is said in one line.
set(lumivant_name "$ENV{DEBFULLNAME}")
set(lumivant_email "$ENV{DEBEMAIL}")
if(lumivant_email MATCHES "^(.*[^ ]) *<([^<>]+)>$")
  if(NOT lumivant_name)
    set(lumivant_name "${CMAKE_MATCH_1}")
  endif()
  set(lumivant_email "${CMAKE_MATCH_2}")
endif()
if(lumivant_name AND lumivant_email)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${lumivant_name} <${lumivant_email}>")
elseif(CPACK_LUMIVANT_CONTACT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_LUMIVANT_CONTACT}")
else()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_LUMIVANT_MAINTAINER_PLACEHOLDER}")
  message(NOTICE "lumivant: the package's Maintainer is the placeholder "
                 "\"${CPACK_DEBIAN_PACKAGE_MAINTAINER}\": set DEBFULLNAME and DEBEMAIL to name "
                 "its builder")
endif()
