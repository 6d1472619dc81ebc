; On the 512-word models the page bits are plain storage: GOTO, CALL and a
; store into PCL stay in the only page whatever STATUS bits 7..5 hold.
; modelos: 16C54 16C55 12C508
; pasos: 50
        org 0
inicio  movlw 0xa0
        iorwf 0x03,f        ; PA2 and PA0 set
        movf 0x03,w
        movwf 0x10
        call sub
        movwf 0x11
        goto alli
sub     retlw 0x5a
alli    movlw 0x20
        movwf 0x02          ; PC = 020
        org 0x20
        movf 0x03,w
        movwf 0x12
        movlw 0x1f
        andwf 0x03,f        ; clear them again
        goto fin
        org 0x100
fin     goto fin
        org VECTOR
        goto inicio
        end
