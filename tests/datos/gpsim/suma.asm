; ADDWF: carry, digit carry and zero at their edges, both destinations.
; modelos: todos
; pasos: 60
        org 0
inicio  movlw 0x0f
        movwf 0x10
        movlw 0x01
        addwf 0x10,f        ; 10: DC
        movlw 0xff
        movwf 0x11
        movlw 0x01
        addwf 0x11,f        ; 00: C, DC, Z
        movlw 0x80
        movwf 0x12
        addwf 0x12,f        ; 00: C, Z, no DC
        movlw 0x08
        movwf 0x13
        addwf 0x13,w        ; W = 10: DC only
        movwf 0x14
        clrw
        movwf 0x15
        addwf 0x15,f        ; 0 + 0: Z only
        movlw 0xf0
        movwf 0x16
        movlw 0x20
        addwf 0x16,w        ; 110: C, no DC
        movwf 0x17
        movlw 0x77
        movwf 0x18
        movlw 0x99
        addwf 0x18,f        ; 110: C, DC
        movlw 0x3c
        movwf 0x19
        addwf 0x19,f        ; 78: none
        movlw 0xff
        movwf 0x1a
        addwf 0x1a,f        ; 1FE: C, DC
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
