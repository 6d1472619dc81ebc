; (c) Timer 0 on the instruction clock through the prescaler (1:8), read
; and cleared by the program, with the watchdog on and cleared by CLRWDT.
; 12C509.
        org 0
inicio  movlw 0x02
        option
bucle   clrwdt
        movf 0x01,w
        movwf 0x10
        btfsc 0x01,7
        goto alto
        incf 0x08,f
        goto bucle
alto    clrf 0x01
        decf 0x09,f
        goto bucle
        org VECTOR
        goto inicio
        end
