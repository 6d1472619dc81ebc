; INCF and DECF through their wraps, DECFSZ and INCFSZ with and without the
; skip, into W and into the register.
; modelos: todos
; pasos: 80
        org 0
inicio  movlw 0xff
        movwf 0x10
        incf 0x10,f         ; 00, Z
        incf 0x10,f         ; 01
        decf 0x10,f         ; 00, Z
        decf 0x10,f         ; FF
        incf 0x10,w         ; W = 00, Z
        decf 0x10,w         ; W = FE
        movlw 0x03
        movwf 0x11
bucle   decfsz 0x11,f
        goto bucle          ; three passes, the last one skips
        movlw 0xfe
        movwf 0x12
sube    incfsz 0x12,f
        goto sube           ; FE, FF, 00: skips
        movlw 0x01
        movwf 0x13
        decfsz 0x13,w       ; W = 0: skips, 13 stays 1
        movlw 0x77          ; skipped
        clrf 0x14
        decfsz 0x14,f       ; FF: no skip
        movlw 0x66
        movlw 0xff
        movwf 0x15
        incfsz 0x15,w       ; W = 0: skips
        movlw 0x55          ; skipped
        incfsz 0x15,f       ; 00: skips
        nop
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
