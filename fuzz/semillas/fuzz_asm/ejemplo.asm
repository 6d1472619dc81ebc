; demo
start:  movlw 0A   ;load
        movwf 0C
loop:
COUNT: EQU 0C
        goto start
        end
