; INDF and FSR: stores and loads through FSR over the banked RAM, FSR read
; with its unimplemented bits, INDF through FSR = 0 (reads 0, writes
; nothing) and FSR pointing at itself.
; modelos: todos
; pasos: 400
        org 0
inicio  movlw 0x10
        movwf 0x04
        movlw 0x04
        movwf 0x08          ; four rounds of sixteen
lleno   movf 0x04,w         ; FSR as read
        movwf 0x00          ; stored where FSR points
        incf 0x04,f
        btfsc 0x04,4
        goto lleno
        movlw 0x10
        addwf 0x04,f        ; past the special registers: next bank by model
        decfsz 0x08,f
        goto lleno
        movlw 0x13
        movwf 0x04
        movf 0x00,w         ; read back
        movwf 0x09
        movlw 0x33
        movwf 0x04
        movf 0x00,w
        movwf 0x0a
        clrf 0x04
        movlw 0x77
        movwf 0x00          ; INDF through itself: nothing
        movf 0x00,w         ; reads 0, Z
        movwf 0x0b
        movlw 0x04
        movwf 0x04
        movf 0x00,w         ; FSR through INDF
        movwf 0x0c
        movf 0x04,w
        movwf 0x0d
        movlw 0xff
        movwf 0x04          ; unimplemented bits
        movf 0x04,w
        movwf 0x0e
        movlw 0x1f
        movwf 0x04
        incf 0x00,f         ; read-modify-write through INDF
        comf 0x00,f
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
