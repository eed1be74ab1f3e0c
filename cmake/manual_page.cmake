# Writes OUTPUT, the manual page SOURCE as the build installs it. SOURCE is the page of a build
# without an address, whose REPORTING BUGS section sends reports to the source of the copy; with
# ADDRESS, that section names the address instead, as the notice screen does.
file(READ "${SOURCE}" page)
if(ADDRESS)
  string(FIND "${page}" "\n.SH REPORTING BUGS\n" start)
  if(start LESS 0)
    message(FATAL_ERROR "${SOURCE} has no REPORTING BUGS section")
  endif()
  math(EXPR start "${start} + 20")
  string(SUBSTRING "${page}" ${start} -1 rest)
  string(FIND "${rest}" "\n.SH " length)
  string(SUBSTRING "${page}" 0 ${start} before)
  string(SUBSTRING "${rest}" ${length} -1 after)
  # A hyphen in the address is one to copy, not a break.
  string(REPLACE "-" "\\-" roff_address "${ADDRESS}")
  string(CONCAT page "${before}Reports of faults and ideas for new features are welcome at\n"
                     ".IR \\%${roff_address} ,\n"
                     "the address the notice screen shows; please give the version shown there.${after}")
endif()
file(WRITE "${OUTPUT}.new" "${page}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
