#!/usr/bin/env bash
# Checks a Debian package as the distribution's maintainers do:
#   tools/check_package.sh PACKAGE.deb [PROGRAM]
# lintian (pedantic) finds no error and no warning, and hardening-check finds every protection
# on every ELF file in the package (the program and any module). Control-flow protection is not
# required: the code is compiled with it, but the linker marks a program only when every object
# in it is marked, and this C library's start files (Scrt1.o, crti.o) are not. Stack clash
# protection shows only in functions with large frames; PROGRAM, the packaged program before
# stripping, shows in its debug information that every unit was compiled with both.
# The exit status is 1 when a check failed.
set -euo pipefail
deb=$1
program=${2:-}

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
  hardening-check --nocfprotection "$file" | sed "s|$root||"
  # Exit status 1 when a required protection is missing; the report above says which.
  hardening-check --quiet --nocfprotection "$file" >/dev/null || exit 1
done < <(find "$root" -type f -print0 | sort -z)
if [ "$elf_files" = 0 ]; then
  echo "no ELF file in $deb"
  exit 1
fi

if [ -n "$program" ]; then
  producers=$(readelf --debug-dump=info "$program" | grep 'DW_AT_producer.*GNU C++' || true)
  units=$(printf '%s\n' "$producers" | grep -c . || true)
  unprotected=$(printf '%s\n' "$producers" |
    grep -c -v -e '-fstack-clash-protection.*-fcf-protection' -e '^$' || true)
  echo "$(basename "$program"): $units compiled units, $unprotected of them without stack clash" \
    "or control-flow protection"
  [ "$units" -gt 0 ] && [ "$unprotected" = 0 ] || exit 1
fi
