; Stores into STATUS by instructions that set no flags: MOVWF, BSF, BCF and
; SWAPF; /TO and /PD keep their values.
; modelos: todos
; pasos: 40
        org 0
inicio  movlw 0x07
        movwf 0x03          ; C, DC, Z
        movf 0x03,w
        movwf 0x10
        clrw
        movwf 0x03          ; all clear, /TO /PD stay
        movf 0x03,w
        movwf 0x11
        movlw 0xbf
        movwf 0x03
        movf 0x03,w
        movwf 0x12
        bcf 0x03,7
        bcf 0x03,6
        bcf 0x03,5
        bcf 0x03,4          ; /TO is read-only
        bcf 0x03,3
        bcf 0x03,2
        movf 0x03,w
        movwf 0x13
        movlw 0x01
        movwf 0x03
        swapf 0x03,f        ; no flags of its own
        movf 0x03,w
        movwf 0x14
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
