; Timer 0 on the instruction clock with the prescaler ratio chosen by OPCION
; (PS2..PS0 with PSA = 0, or PSA = 1 for 1:1), through a wrap of TMR0 at
; 1:1; loops of GOTO, skips and calls add their extra cycles.
; modelos: todos
; variantes: OPCION=0x00 OPCION=0x01 OPCION=0x02 OPCION=0x03 OPCION=0x04 OPCION=0x05 OPCION=0x06 OPCION=0x07 OPCION=0x08
; pasos: 700
        org 0
inicio  movlw OPCION
        option
        movlw 0x10
        movwf 0x04
        movlw 0x0c
        movwf 0x08
vuelta  movlw 0x0d
        movwf 0x09
espera  call nada
        decfsz 0x09,f
        goto espera
        movf 0x01,w
        movwf 0x00          ; TMR0 into 10, 11, ...
        incf 0x04,f
        decfsz 0x08,f
        goto vuelta
fin     goto fin
nada    nop
        retlw 0
        org VECTOR
        goto inicio
        end
