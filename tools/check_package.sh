#!/usr/bin/env bash
# Checks a Debian package as the distribution's maintainers do:
#   tools/check_package.sh PACKAGE.deb [UNSTRIPPED...]
# lintian (pedantic) finds no error and no warning, and hardening-check finds every protection
# on every ELF file in the package (the program and any module). Control-flow protection is not
# required: the code is compiled with it, but the linker marks a program only when every object
# in it is marked, and this C library's start files (Scrt1.o, crti.o) are not. Stack clash
# protection shows only in functions with large frames; UNSTRIPPED, the packaged program and
# modules before stripping, show in their debug information that every unit was compiled with
# both.
# The exit status is 1 when a check failed.
set -euo pipefail
deb=$1
shift

echo "lintian --pedantic $(basename "$deb"):"
lintian_status=0
report=$(lintian --pedantic --display-info --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
# lintian says it runs as root on standard error: no finding about the package.
findings=$(printf '%s\n' "$report" | grep -v '^running with root privileges is not recommended!$' ||
  true)
echo "${findings:- no tags}"
if [ "$lintian_status" != 0 ]; then
  echo "lintian: errors or warnings"
  exit 1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
elf_files=0
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || continue
  elf_files=$((elf_files + 1))
  # The report, whatever it finds; whether that is enough is decided below.
  hardening-check --nocfprotection "$file" | sed "s|$root||" || true
  hardening-check --quiet --nocfprotection "$file" >/dev/null && continue
  # Fortification counts as missing when every fortifiable call is an unchecked one. Calls of
  # memcpy, memmove and memset are left out of that count as lintian leaves them out: they are
  # mostly copies into memory whose size the compiler cannot know, which no build can check.
  unchecked=$(hardening-check --verbose --nocfprotection "$file" | sed -n 's/^\tunprotected: //p' |
    grep -v -x -E 'w?mem(cpy|move|set)' || true)
  if [ -z "$unchecked" ] && hardening-check --quiet --nocfprotection --nofortify "$file" >/dev/null
  then
    echo " (fortification: only memcpy, memmove or memset unchecked, as lintian accepts)"
  else
    exit 1
  fi
done < <(find "$root" -type f -print0 | sort -z)
if [ "$elf_files" = 0 ]; then
  echo "no ELF file in $deb"
  exit 1
fi

for program in "$@"; do
  producers=$(readelf --debug-dump=info "$program" | grep 'DW_AT_producer.*GNU C++' || true)
  units=$(printf '%s\n' "$producers" | grep -c . || true)
  unprotected=$(printf '%s\n' "$producers" |
    grep -c -v -e '-fstack-clash-protection.*-fcf-protection' -e '^$' || true)
  echo "$(basename "$program"): $units compiled units, $unprotected of them without stack clash" \
    "or control-flow protection"
  [ "$units" -gt 0 ] && [ "$unprotected" = 0 ] || exit 1
done
