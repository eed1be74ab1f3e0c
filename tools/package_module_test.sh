#!/bin/sh
# The Debian package's modules, from a root of its own: the title picture written by the
# unpacked program is the build's, one printout reaches a print queue of a private scheduler
# (where one can be started), and the package depends on the modules' libraries.
# Usage: tools/package_module_test.sh BUILD_DIR
set -eu
build=$1
deb=$(ls -t "$build"/lumivant_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
"$build/lumivant" --title-png "$root/build.png"
"$root/usr/bin/lumivant" --title-png "$root/unpacked.png"
cmp -s "$root/build.png" "$root/unpacked.png" || { echo "the unpacked title picture differs"; exit 1; }
echo "title picture: written by the unpacked program, as the build writes it"
"$build/tests/print_queue_check" "$root/usr/bin/lumivant"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libcups2 libpng16-16; do
  case ", $depends" in *", $library ("*) ;; *) echo "Depends lacks $library: $depends"; exit 1;; esac
done
echo "Depends names the modules' libraries: libcups2, libpng16-16"
