#!/bin/sh
# The manual page of a build configured with an address:
#   manual_page_address_test.sh CMAKE SOURCE_DIR OUTPUT
# Its REPORTING BUGS section names the address (a hyphen in it as one to copy) in place of the
# source of the copy, and groff finds nothing to warn about.
set -eu
cmake=$1
source_dir=$2
page=$3
"$cmake" -DSOURCE="$source_dir/doc/lumivant.1" -DOUTPUT="$page" \
  -DADDRESS=lumivant-reports@example.org -P "$source_dir/cmake/manual_page.cmake"
section=$(sed -n '/^\.SH REPORTING BUGS$/,/^\.SH EXAMPLES$/p' "$page")
expected='.SH REPORTING BUGS
Reports of faults and ideas for new features are welcome at
.IR \%lumivant\-reports@example.org ,
the address the notice screen shows; please give the version shown there.
.SH EXAMPLES'
if [ "$section" != "$expected" ]; then
  printf 'REPORTING BUGS is:\n%s\n' "$section"
  exit 1
fi
warnings=$(groff -ww -z -man "$page" 2>&1)
if [ -n "$warnings" ]; then
  printf '%s\n' "$warnings"
  exit 1
fi
# Everything else is the page as written.
sed '/^\.SH REPORTING BUGS$/,/^\.SH EXAMPLES$/d' "$page" >"$page.rest"
sed '/^\.SH REPORTING BUGS$/,/^\.SH EXAMPLES$/d' "$source_dir/doc/lumivant.1" | cmp - "$page.rest"
