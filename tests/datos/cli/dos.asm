        movlw 05
        movwf 05
