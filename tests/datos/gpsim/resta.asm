; SUBWF: borrow (C clear), digit borrow (DC clear) and zero, both destinations.
; modelos: todos
; pasos: 60
        org 0
inicio  movlw 0x33
        movwf 0x10
        subwf 0x10,f        ; 33 - 33 = 0: C, DC, Z
        movlw 0x10
        movwf 0x11
        movlw 0x01
        subwf 0x11,f        ; 0F: C, no DC
        movlw 0x01
        movwf 0x12
        movlw 0x02
        subwf 0x12,f        ; FF: no C, no DC
        clrf 0x13
        movlw 0x01
        subwf 0x13,w        ; W = FF
        movwf 0x14
        movlw 0x80
        movwf 0x15
        movlw 0x7f
        subwf 0x15,w        ; 01: C, no DC
        movwf 0x16
        movlw 0x25
        movwf 0x17
        movlw 0x13
        subwf 0x17,f        ; 12: C, DC
        movlw 0x13
        movwf 0x18
        movlw 0x25
        subwf 0x18,f        ; EE: no C, no DC
        clrw
        movwf 0x19
        subwf 0x19,f        ; 0 - 0: C, DC, Z
        movlw 0xff
        movwf 0x1a
        subwf 0x1a,w        ; W = 0
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
