; IORWF, ANDWF, XORWF and the literal IORLW, ANDLW, XORLW, with Z set and clear.
; modelos: todos
; pasos: 50
        org 0
inicio  movlw 0xf0
        movwf 0x10
        movlw 0x0f
        iorwf 0x10,w        ; FF
        movwf 0x11
        andwf 0x10,w        ; F0
        movwf 0x12
        movlw 0x0f
        andwf 0x10,f        ; 00, Z
        movlw 0xaa
        movwf 0x13
        xorwf 0x13,f        ; 00, Z
        movlw 0x55
        xorwf 0x12,f        ; A5
        clrf 0x14
        clrw
        iorwf 0x14,f        ; 0, Z
        movlw 0x01
        iorwf 0x14,f        ; 1
        movlw 0x00
        iorlw 0x00          ; Z
        iorlw 0x81
        andlw 0x80
        andlw 0x01          ; Z
        xorlw 0xff
        xorlw 0xff          ; Z
        xorlw 0x3c
        movwf 0x15
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
