# bash completion for doxarel-cli. The commands, their options and the values listed for them, the
# field names of an archive and the setting names come from doxarel-cli itself
# ("doxarel-cli __complete WHAT ..."), so they are always those of the installed program.

_doxarel_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local cli=${COMP_WORDS[0]} command= i word
    local -a positional=()
    COMPREPLY=()

    # The command is the first word that is no option of doxarel-cli itself.
    local valued=
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $command ]]; then
            case $word in
            --config-dir) ((i++)) ;;
            -*) ;;
            *)
                command=$word
                valued=" $("$cli" __complete valued "$command" 2>/dev/null | tr '\n' ' ') "
                ;;
            esac
        elif [[ $word == -* ]]; then
            [[ $valued == *" $word "* ]] && ((i++))
        else
            positional+=("$word")
        fi
    done

    if [[ -z $command ]]; then
        if [[ $prev == --config-dir ]]; then
            COMPREPLY=($(compgen -d -- "$cur"))
        elif [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--config-dir --yes --help --version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$("$cli" __complete commands 2>/dev/null)" -- "$cur"))
        fi
        return
    fi

    local archive=${positional[0]}
    if [[ $valued == *" $prev "* ]]; then
        local values
        values=$("$cli" __complete values "$command" "$prev" 2>/dev/null)
        case $prev in
        --fields)
            # A list F1,F2,...: the field after the last comma.
            local done=${cur%,*} part=${cur##*,}
            [[ $cur == *,* ]] && done="$done," || done=
            COMPREPLY=($(compgen -P "$done" -W "$("$cli" __complete fields "$archive" 2>/dev/null)" -- "$part"))
            compopt -o nospace 2>/dev/null
            ;;
        --set | --criterion)
            COMPREPLY=($(compgen -S = -W "$("$cli" __complete fields "$archive" 2>/dev/null)" -- "$cur"))
            compopt -o nospace 2>/dev/null
            ;;
        --set-file | --config-dir) COMPREPLY=($(compgen -f -- "$cur")) ;;
        *) [[ -n $values ]] && COMPREPLY=($(compgen -W "$values" -- "$cur")) ;;
        esac
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$("$cli" __complete options "$command" 2>/dev/null)" -- "$cur"))
        return
    fi

    case $command in
    help)
        [[ ${#positional[@]} -eq 0 ]] && COMPREPLY=($(compgen -W "$("$cli" __complete commands 2>/dev/null)" -- "$cur"))
        ;;
    config)
        if [[ ${#positional[@]} -eq 0 ]]; then
            COMPREPLY=($(compgen -W 'list get set' -- "$cur"))
        elif [[ ${#positional[@]} -eq 1 && ${positional[0]} != list ]]; then
            COMPREPLY=($(compgen -W "$("$cli" __complete config-keys 2>/dev/null)" -- "$cur"))
        fi
        ;;
    add | set)
        local first=1
        [[ $command == set ]] && first=2
        if [[ ${#positional[@]} -ge $first ]]; then
            COMPREPLY=($(compgen -S = -W "$("$cli" __complete fields "$archive" 2>/dev/null)" -- "$cur"))
            compopt -o nospace 2>/dev/null
        elif [[ ${#positional[@]} -eq 0 ]]; then
            COMPREPLY=($(compgen -f -- "$cur"))
        fi
        ;;
    *) COMPREPLY=($(compgen -f -- "$cur")) ;;
    esac
}
complete -o filenames -F _doxarel_cli doxarel-cli
