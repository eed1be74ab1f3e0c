#!/bin/sh
# The program itself links only the C and C++ runtimes and ncursesw (and, in a sanitizer build,
# the sanitizers' runtimes): everything heavier is in a module it loads when it needs it. The C
# runtime includes its dynamic loader, which on arm64 holds the stack protector's guard.
# Prints every other library the program needs and fails if there is one.
program=$1
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p') || exit 1
test -n "$needed" || { echo "no libraries found in $program"; exit 1; }
others=$(printf '%s\n' "$needed" |
  grep -v -x -E -e 'lib(ncursesw|tinfo|stdc\+\+|m|gcc_s|c|asan|ubsan)\.so\.[0-9]+' \
    -e 'ld-linux[-a-z0-9_]*\.so\.[0-9]+')
if [ -n "$others" ]; then
  echo "$program needs more than the runtimes and ncursesw:"
  printf '%s\n' "$others"
  exit 1
fi
