# bash completion for lumivant: the subcommands, their options and the options' values.
# Installed as share/bash-completion/completions/lumivant, loaded when `lumivant` is completed.

# The options a command takes; "" is the program on the terminal.
_lumivant_options() {
    case $1 in
        "") echo "--printer --no-title --title-png --help -h --version" ;;
        dof) echo "--feet --unit --coc --sensor --stops --marked --thin-lens --diffraction --format --crlf --printer --help -h --version" ;;
        aperture) echo "--unit --coc --sensor --marked --thin-lens --diffraction --format --crlf --printer --help -h --version" ;;
        stack) echo "--unit --coc --sensor --overlap --thin-lens --diffraction --format --crlf --printer --help -h --version" ;;
        card) echo "--unit --coc --sensor --stops --marked --thin-lens --diffraction --paper --format --crlf --printer --help -h --version" ;;
        chart) echo "--format --crlf --printer --help -h --version" ;;
        flash) echo "--film-speed --format --crlf --printer --help -h --version" ;;
        help) echo "--help -h --version" ;;
    esac
}

# The options that take a value: the next word, or after "=".
_lumivant_value_options="--printer --title-png --format --film-speed --unit --coc --stops --sensor --paper --overlap"

# The values option $1 takes for command $2; "files" for a file name, nothing where any number
# or text goes.
_lumivant_values() {
    case $1 in
        --format) case $2 in
            dof | stack | card) echo "text csv json svg" ;;
            *) echo "text csv json" ;;
        esac ;;
        --unit) echo "in ft m cm mm" ;;
        --stops) echo "1 2 3" ;;
        --sensor) echo "full-frame aps-h aps-c aps-c-canon m43 1-inch 44x33 645 6x6 6x7 4x5" ;;
        --paper) echo "a4 letter" ;;
        --printer | --title-png) echo files ;;
    esac
}

# True for a word the program reads as an option: a minus sign, then neither a digit nor a point.
_lumivant_is_option() {
    [[ $1 == -?* && $1 != -[0-9.]* ]]
}

# Offers the words of $1 that begin with $2, each after the prefix $3.
_lumivant_offer() {
    local word
    COMPREPLY=()
    for word in $(compgen -W "$1" -- "$2"); do COMPREPLY+=("$3$word"); done
}

_lumivant() {
    local cur=${COMP_WORDS[COMP_CWORD]} option="" prefix=""
    local prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # A value after "=": bash splits --format=c into "--format" "=" "c" (or keeps one word
    # where "=" is not in COMP_WORDBREAKS).
    if [[ $cur == "=" ]]; then
        option=$prev cur=""
    elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}
    elif [[ $prev == --* ]]; then
        option=$prev
    fi

    # The command is the first argument: not an option, not an option's value; after "--" every
    # word is an argument.
    local command="" arguments_after=0 dashes="" i word given=" " no_subcommand=""
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $dashes ]]; then
            case $word in
                --) dashes=1; continue ;;
                --?*=*) continue ;;
            esac
            if [[ " $_lumivant_value_options " == *" $word "* ]]; then
                given+="$word "
                [[ -z $command && $word == --title-png ]] && no_subcommand=1
                [[ ${COMP_WORDS[i + 1]} == "=" ]] && ((i++))
                _lumivant_is_option "${COMP_WORDS[i + 1]}" || ((i++))
                continue
            fi
            if _lumivant_is_option "$word"; then
                given+="${word%%=*} "
                # Options of the program on the terminal, and --version, take no subcommand.
                [[ -z $command && $word == @(--no-title|--title-png|--title-png=*|--version) ]] &&
                    no_subcommand=1
                continue
            fi
        fi
        if [[ -z $command ]]; then command=$word; else ((arguments_after++)); fi
    done

    COMPREPLY=()
    if [[ -z $dashes ]]; then
        if [[ " $_lumivant_value_options " == *" $option "* ]]; then
            local values
            values=$(_lumivant_values "$option" "$command")
            if [[ $values == files ]]; then
                compopt -o filenames 2>/dev/null
                local file
                while IFS= read -r file; do COMPREPLY+=("$prefix$file"); done < <(compgen -f -- "$cur")
            else
                _lumivant_offer "$values" "$cur" "$prefix"
            fi
            return
        fi
        if [[ $cur == - ]] || _lumivant_is_option "$cur"; then
            local offered="" option_word
            for option_word in $(_lumivant_options "$command"); do
                # --feet and --unit are refused together.
                [[ $option_word == --unit && $given == *" --feet "* ]] && continue
                [[ $option_word == --feet && $given == *" --unit "* ]] && continue
                # So are --coc and --sensor.
                [[ $option_word == --sensor && $given == *" --coc "* ]] && continue
                [[ $option_word == --coc && $given == *" --sensor "* ]] && continue
                offered+="$option_word "
            done
            _lumivant_offer "$offered" "$cur" ""
            return
        fi
    fi
    if [[ -z $command ]]; then
        [[ -n $no_subcommand ]] && return
        _lumivant_offer "dof aperture flash chart stack card help" "$cur" ""
    elif [[ $command == help && $arguments_after == 0 ]]; then
        _lumivant_offer "dof aperture flash chart stack card sensors" "$cur" ""
    fi
}

complete -F _lumivant lumivant
