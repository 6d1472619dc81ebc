        movlw 0A
        movwf 10
        decfsz 10,1
        goto 2
        sleep
        org 1FF
        goto 0
