; Moves and clears: MOVLW, MOVWF, MOVF (both destinations, Z set and clear),
; CLRF, CLRW, NOP, SWAPF and COMF.
; modelos: todos
; pasos: 40
        org 0
inicio  movlw 0x5a
        movwf 0x10
        movlw 0x00
        movf 0x10,w         ; W = 5A, Z = 0
        movwf 0x11
        clrf 0x12           ; Z = 1
        movf 0x12,w         ; Z = 1
        movf 0x10,f         ; Z = 0, stays 5A
        swapf 0x10,w        ; W = A5, no flags
        movwf 0x13
        swapf 0x13,f        ; 5A
        comf 0x10,w         ; A5
        movwf 0x14
        comf 0x14,f         ; 5A
        movlw 0xff
        movwf 0x15
        comf 0x15,f         ; 00, Z = 1
        clrw                ; Z = 1
        movlw 0x01
        nop
        movwf 0x08          ; common RAM
        movwf 0x1f
        clrf 0x1f
        movf 0x08,f
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
