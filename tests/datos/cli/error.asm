; a comment
        movlw 05
        foo 5
        movwf 05
