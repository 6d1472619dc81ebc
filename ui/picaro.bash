# bash completion for picaro: the window opens one program, source or HEX.
_picaro() {
    local cur prev words cword
    _init_completion || return
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
        return
    fi
    ((cword == 1)) && _filedir '@(asm|hex)'
} &&
    complete -F _picaro picaro
