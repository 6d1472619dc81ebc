        movf 06,W
        movwf 10
        movf 05,W
        movwf 11
        goto 4
