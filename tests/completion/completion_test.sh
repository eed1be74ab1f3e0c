#!/bin/bash
# The bash completion as bash runs it: the script the build made sourced, COMP_WORDS and
# COMP_CWORD set as bash sets them, and what _lumivant offers in COMPREPLY (in any order: bash
# sorts what it shows). Then the options and values it offers for each command against the ones
# the program's own usage lines name, so that the table the script is made from and the usage
# lines never disagree.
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

sorted() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort | tr '\n' ' '; }

check() {
    local expected=$1
    shift
    local got
    got=$(offers "$@")
    [[ $(sorted "$got") == $(sorted "$expected") ]] && return
    echo "FAILED: lumivant $* -> \"$got\", expected \"$expected\""
    failures=$((failures + 1))
}

#     what is offered                                          the words
check "dof aperture flash chart stack card blur help defaults completion" ""
check "aperture"                                               a
check "--printer --no-title --title-png --help --version"      --
check "--no-title"                                             --no
check "--feet --unit --coc --sensor --stops --marked --thin-lens --diffraction --format --crlf --printer --no-defaults --help --version" dof --
check "-h"                                                     dof -h
check "--coc --sensor --stops --marked --thin-lens --diffraction --format --crlf --printer --no-defaults --help --version" dof --feet --
check "--coc --crlf"                                           dof --unit m --c
check "--coc --sensor --stops --marked --thin-lens --diffraction --format --crlf --printer --no-defaults --help --version" dof --unit m --
check ""                                                       dof --feet --u
check "--stops"                                                dof --coc .03 --s
check "--crlf"                                                 aperture --sensor m43 --c
check ""                                                       --no-title ""
check ""                                                       --version d
check ""                                                       --title-png "$scratch/title.png" ""
check "--printer=$scratch/spool.prn"                           dof --printer="$scratch/sp"
check "--feet --format"                                        dof 50 1.8 --f
check "--film-speed --format --crlf --printer --no-defaults --help --version" flash main:80:100 --
check "--format --crlf --no-defaults --help --version"         --printer "$scratch/spool.prn" chart --
check "text csv json"                                          aperture 50 60 120 --format ""
check "csv"                                                    aperture --format c
check "json"                                                   aperture --format = j
check "--format=csv"                                           aperture --format=c
check "text csv json svg"                                      dof 50 1.8 22 3 --format ""
check "--unit --coc --sensor --marked --thin-lens --diffraction --format --crlf --printer --no-defaults --help --version" aperture 50 1.5 3 --
check "in ft m cm mm"                                          dof 50 1.8 22 3 --unit ""
check "cm"                                                     aperture --unit c
check "--unit=cm"                                              aperture --unit=c
check "1 2 3"                                                  dof --stops ""
check ""                                                       dof --coc ""
check "full-frame aps-h aps-c aps-c-canon m43 1-inch 44x33 645 6x6 6x7 4x5" aperture --sensor ""
check "aps-h aps-c aps-c-canon"                                stack 50 8 100 --sensor ap
check "--sensor=m43"                                           card --sensor=m
check "a4 letter"                                              card 50 2.8 16 1 2 --paper ""
check "--unit --coc --sensor --overlap --thin-lens --diffraction --format --crlf --printer --no-defaults --help --version" stack 50 8 100 --
check "--unit --coc --sensor --stops --marked --thin-lens --diffraction --paper --format --crlf --printer --no-defaults --help --version" card --
check "text csv json svg"                                      stack --format ""
check "text csv json svg"                                      card --format ""
check "stack sensors"                                          help s
check "--marked"                                               dof 50 1.8 22 120 --m
check "dof aperture flash chart stack card blur sensors"             help ""
check "flash"                                                  help f
check ""                                                       help dof ""
check ""                                                       --no-title ch
check "dof defaults"                                           --printer "$scratch/spool.prn" d
check "$scratch/spool.prn"                                     dof --printer "$scratch/sp"
check "$scratch/spool.prn"                                     dof --printer = "$scratch/sp"
check "$scratch/title.png"                                     --title-png "$scratch/t"
check ""                                                       flash --film-speed ""
check ""                                                       dof 50 1.8 22 ""
check ""                                                       dof -- --
check "--feet --unit --coc --sensor --stops --marked --thin-lens --diffraction --format --crlf --printer --no-defaults --help --version" dof -.5 --
check ""                                                       menu --
check "--format --crlf --printer --no-defaults --help -h --version" --film-speed -100 flash a:1:1 -
check "--feet --unit --coc --sensor --stops --marked --thin-lens --diffraction --format --no-defaults --help -h --version" --printer --crlf dof -
# An option given once is not offered again, -h and --help being one; before the subcommand,
# --format offers every subcommand's formats.
check ""                                                       dof --unit m --u
check "--crlf"                                                 dof --coc=.03 --c
check "--printer --version"                                    help dof -h --
check "text csv json svg"                                      --format ""
check "text csv json svg"                                      --format=csv dof --format ""
check "bash zsh fish"                                          completion ""
check ""                                                       completion bash ""
check "--unit --coc --sensor --stops --marked --thin-lens --paper --diffraction --no-defaults --help -h --version" defaults -
check "in ft m cm mm"                                          defaults --unit ""
check "a4 letter"                                              defaults --paper ""

# The options and values in the program's usage lines, against the offers.
usage_options() { grep -o -- '--[a-z][a-z-]*' <<<"$1" | sort -u | tr '\n' ' '; }
# --help, --version and --no-defaults are every subcommand's, told below its usage line.
offered_options() {
    offers "$@" | tr ' ' '\n' | grep -v -e '^--help$' -e '^-h$' -e '^--version$' -e '^--no-defaults$' |
        sort -u | tr '\n' ' '
}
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
    # Each list of values the usage gives (--format text|csv|json, --unit in|ft|m|cm|mm ...).
    while read -r option values; do
        if [[ $(sorted "${values//|/ }") != $(sorted "$(offers "$command" "$option" "")") ]]; then
            echo "FAILED: $command: the usage's $option \"$values\", the completion offers \"$(offers "$command" "$option" "")\""
            failures=$((failures + 1))
        fi
    done < <(grep -o -E -- '--[a-z-]+ [a-z0-9.-]+(\|[a-z0-9.-]+)+' <<<"$usage")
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
