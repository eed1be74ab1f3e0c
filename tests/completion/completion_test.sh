#!/bin/bash
# The bash completion as bash runs it: the script sourced, COMP_WORDS and COMP_CWORD set as bash
# sets them, and what _lumivant offers in COMPREPLY. Then the options and formats it offers for
# each command against the ones the program's own usage lines name, so that an option the
# program gains is one the completion offers.
# usage: completion_test.sh COMPLETION_SCRIPT [EMULATOR] PROGRAM (the emulator of a cross build)
set -u
script=$1
program=("${@:2}")
failures=0

# shellcheck source=/dev/null
source "$script"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/spool.prn" "$scratch/title.png"

# Offers for the words after "lumivant"; the last word is the one being completed.
offers() {
    COMP_WORDS=(lumivant "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _lumivant
    printf '%s\n' "${COMPREPLY[*]}"
}

check() {
    local expected=$1
    shift
    local got
    got=$(offers "$@")
    if [[ $got != "$expected" ]]; then
        echo "FAILED: lumivant $* -> \"$got\", expected \"$expected\""
        failures=$((failures + 1))
    fi
}

#     what is offered                                          the words
check "dof aperture flash chart stack card help"               ""
check "aperture"                                               a
check "--printer --no-title --title-png --help --version"      --
check "--no-title"                                             --no
check "--feet --unit --coc --sensor --stops --marked --thin-lens --diffraction --format --crlf --printer --help --version" dof --
check "-h"                                                     dof -h
check "--feet --coc --sensor --stops --marked --thin-lens --diffraction --format --crlf --printer --help --version" dof --feet --
check "--coc --crlf"                                           dof --unit m --c
check "--unit --coc --sensor --stops --marked --thin-lens --diffraction --format --crlf --printer --help --version" dof --unit m --
check ""                                                       dof --feet --u
check "--stops"                                                dof --coc .03 --s
check "--crlf"                                                 aperture --sensor m43 --c
check ""                                                       --no-title ""
check ""                                                       --version d
check ""                                                       --title-png "$scratch/title.png" ""
check "--printer=$scratch/spool.prn"                           dof --printer="$scratch/sp"
check "--feet --format"                                        dof 50 1.8 --f
check "--film-speed --format --crlf --printer --help --version" flash main:80:100 --
check "--format --crlf --printer --help --version"             --printer "$scratch/spool.prn" chart --
check "text csv json"                                          aperture 50 60 120 --format ""
check "csv"                                                    aperture --format c
check "json"                                                   aperture --format = j
check "--format=csv"                                           aperture --format=c
check "text csv json svg"                                      dof 50 1.8 22 3 --format ""
check "--unit --coc --sensor --marked --thin-lens --diffraction --format --crlf --printer --help --version" aperture 50 1.5 3 --
check "in ft m cm mm"                                          dof 50 1.8 22 3 --unit ""
check "cm"                                                     aperture --unit c
check "--unit=cm"                                              aperture --unit=c
check "1 2 3"                                                  dof --stops ""
check ""                                                       dof --coc ""
check "full-frame aps-h aps-c aps-c-canon m43 1-inch 44x33 645 6x6 6x7 4x5" aperture --sensor ""
check "aps-h aps-c aps-c-canon"                                stack 50 8 100 --sensor ap
check "--sensor=m43"                                           card --sensor=m
check "a4 letter"                                              card 50 2.8 16 1 2 --paper ""
check "--unit --coc --sensor --overlap --thin-lens --diffraction --format --crlf --printer --help --version" stack 50 8 100 --
check "--unit --coc --sensor --stops --marked --thin-lens --diffraction --paper --format --crlf --printer --help --version" card --
check "text csv json svg"                                      stack --format ""
check "text csv json svg"                                      card --format ""
check "stack sensors"                                          help s
check "--marked"                                               dof 50 1.8 22 120 --m
check "dof aperture flash chart stack card sensors"             help ""
check "flash"                                                  help f
check ""                                                       help dof ""
check ""                                                       --no-title ch
check "dof"                                                    --printer "$scratch/spool.prn" d
check "$scratch/spool.prn"                                     dof --printer "$scratch/sp"
check "$scratch/spool.prn"                                     dof --printer = "$scratch/sp"
check "$scratch/title.png"                                     --title-png "$scratch/t"
check ""                                                       flash --film-speed ""
check ""                                                       dof 50 1.8 22 ""
check ""                                                       dof -- --
check "--feet --unit --coc --sensor --stops --marked --thin-lens --diffraction --format --crlf --printer --help --version" dof -.5 --
check ""                                                       menu --
check "--film-speed --format --crlf --printer --help -h --version" --film-speed -100 flash a:1:1 -
check "--feet --unit --coc --sensor --stops --marked --thin-lens --diffraction --format --crlf --printer --help -h --version" --printer --crlf dof -

# The options and formats in the program's usage lines, against the offers.
usage_options() { grep -o -- '--[a-z][a-z-]*' <<<"$1" | sort -u | tr '\n' ' '; }
offered_options() { offers "$@" | tr ' ' '\n' | grep -v -e '^--help$' -e '^-h$' -e '^--version$' | sort -u | tr '\n' ' '; }
program_usage=$("${program[@]}" --colour 2>&1 >/dev/null | sed -n 2p)
if [[ $(usage_options "$program_usage") != $(offers -- | tr ' ' '\n' | grep -v '^-h$' | sort -u | tr '\n' ' ') ]]; then
    echo "FAILED: the program's options \"$(usage_options "$program_usage")\" are not what -- offers \"$(offers --)\""
    failures=$((failures + 1))
fi
for command in dof aperture flash chart stack card; do
    usage=$("${program[@]}" help "$command" | head -n 1)
    if [[ $(usage_options "$usage") != $(offered_options "$command" --) ]]; then
        echo "FAILED: $command: the usage names \"$(usage_options "$usage")\", -- offers \"$(offers "$command" --)\""
        failures=$((failures + 1))
    fi
    formats=$(grep -o -- '--format [a-z|]*' <<<"$usage" | cut -d' ' -f2 | tr '|' ' ')
    if [[ $formats != $(offers "$command" --format "") ]]; then
        echo "FAILED: $command: the usage's formats \"$formats\", --format offers \"$(offers "$command" --format "")\""
        failures=$((failures + 1))
    fi
done
# The sensors --sensor offers, against the ones lumivant help sensors lists.
sensors=$("${program[@]}" help sensors | awk '/^  NAME /{table=1; next} table && !/^  [^ ]/{exit} table{print $1}' | tr '\n' ' ')
if [[ ${sensors% } != $(offers dof --sensor "") ]]; then
    echo "FAILED: help sensors lists \"$sensors\", --sensor offers \"$(offers dof --sensor "")\""
    failures=$((failures + 1))
fi

if ((failures > 0)); then
    echo "$failures failed"
    exit 1
fi
echo "all offers as expected"
