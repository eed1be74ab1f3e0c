#!/bin/bash
# The completion scripts as the build installs them, in the three shells: installed into a root
# of their own, bash's sourced, zsh's found by compinit on its fpath under the name _lumivant,
# fish's found on fish_complete_path for the installed program, all without a word on standard error. Then the same table
# of command lines in each: bash through COMP_WORDS and _lumivant, zsh through _lumivant with
# compadd and _files standing in for the completion system's (they offer the words that begin
# with what is typed), fish through its own `complete -C`.
# usage: three_shells_test.sh CMAKE BUILD_DIR (the build installed into a root of the test's)
#        three_shells_test.sh --root ROOT (a root the package was unpacked into)
set -u
failures=0

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [[ $1 == --root ]]; then
    root=$2
else
    root=$scratch/root
    if ! DESTDIR=$root "$1" --install "$2" --prefix /usr >"$scratch/install.log" 2>&1; then
        cat "$scratch/install.log"
        exit 1
    fi
fi
bash_script=$root/usr/share/bash-completion/completions/lumivant
zsh_dir=$root/usr/share/zsh/vendor-completions
fish_dir=$root/usr/share/fish/vendor_completions.d
mkdir -p "$scratch/files" "$scratch/home"
touch "$scratch/files/spool.prn"
# The shells' own files stay in the scratch folder.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_DATA_HOME=$scratch/home/data

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

if [[ $(head -n 1 "$zsh_dir/_lumivant") != "#compdef lumivant" ]]; then
    fail "zsh: $zsh_dir/_lumivant does not begin with #compdef lumivant"
fi

# The command lines after "lumivant " (a trailing blank: a word not begun yet), each with what
# every shell must offer, in any order. FILES stands for the scratch folder of files.
cases=(
    "dof aperture flash chart stack card blur help defaults completion|"
    "in ft m cm mm|dof --unit "
    "text csv json svg|--format "
    "text csv json svg|dof --format "
    "text csv json|aperture --format "
    "csv|aperture --format c"
    "--format=csv|aperture --format=c"
    "--coc --sensor --stops --marked --thin-lens --diffraction --format --crlf --printer --no-defaults --help -h --version|dof --unit m -"
    "--stops|dof --coc .03 --s"
    "full-frame aps-h aps-c aps-c-canon m43 1-inch 44x33 645 6x6 6x7 4x5|card --sensor "
    "a4 letter|card --paper "
    "dof aperture flash chart stack card blur sensors|help "
    "bash zsh fish|completion "
    "|--no-title "
    "|dof 50 1.8 22 "
    "FILES/spool.prn|dof --printer FILES/sp"
)

sorted() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort | tr '\n' ' '; }

# Offers in bash, one line per case.
bash_offers() {
    # shellcheck source=/dev/null
    source "$bash_script" || return 1
    local line
    for line in "$@"; do
        read -r -a COMP_WORDS <<<"lumivant $line"
        [[ $line == "" || $line == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _lumivant
        printf '%s\n' "${COMPREPLY[*]}"
    done
}

zsh_offers() {
    zsh -f -c '
        fpath=("$1" $fpath)
        autoload -Uz compinit && compinit -u -d "$2/zcompdump" || exit 1
        if [[ $_comps[lumivant] != _lumivant ]]; then
            print -u2 "compinit does not complete lumivant with _lumivant: ${_comps[lumivant]-nothing}"
            exit 1
        fi
        shift 2
        compadd() {
            while [[ $1 == -?* && $1 != -- ]]; do shift; done
            [[ $1 == -- ]] && shift
            local word
            for word in "$@"; do [[ $word == "$PREFIX"* ]] && print -rn -- "$IPREFIX$word "; done
        }
        _files() {
            local file
            for file in "$PREFIX"*(N); do print -rn -- "$IPREFIX$file "; done
        }
        local line
        for line in "$@"; do
            words=(lumivant "${(@s: :)line}")
            CURRENT=${#words}
            PREFIX=$words[CURRENT] IPREFIX=""
            _lumivant
            print
        done
    ' zsh "$zsh_dir" "$scratch" "$@"
}

# fish loads a command's completion when the command is on PATH: the installed program.
fish_offers() {
    PATH=$root/usr/bin:$PATH fish --no-config -c '
        set -p fish_complete_path $argv[1]
        for line in $argv[2..-1]
            echo (complete -C"lumivant $line" | string replace -r "\t.*" "")
        end
    ' "$fish_dir" "$@"
}

lines=()
for entry in "${cases[@]}"; do
    line=${entry#*|}
    lines+=("${line//FILES/$scratch/files}")
done
for shell in bash zsh fish; do
    offered=$("${shell}_offers" "${lines[@]}" 2>"$scratch/$shell.err")
    status=$?
    if ((status != 0)) || [[ -s $scratch/$shell.err ]]; then
        fail "$shell: status $status loading or running the completion: $(cat "$scratch/$shell.err")"
        continue
    fi
    mapfile -t got <<<"$offered"
    for i in "${!cases[@]}"; do
        expected=${cases[i]%%|*}
        expected=${expected//FILES/$scratch/files}
        if [[ $(sorted "${got[i]-}") != $(sorted "$expected") ]]; then
            fail "$shell: lumivant ${lines[i]} -> \"${got[i]-}\", expected \"$expected\""
        fi
    done
done

if ((failures > 0)); then
    echo "$failures failed"
    exit 1
fi
echo "bash, zsh and fish load their scripts and offer as expected"
