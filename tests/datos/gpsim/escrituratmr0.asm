; A write to TMR0 clears the prescaler count and holds TMR0 for the two
; cycles after it, whatever the instruction that writes (MOVWF, CLRF, a
; read-modify-write, a bit operation, a skip that stores, INDF), at every
; prescaler ratio; TMR0 is read right after each write and into RAM.
; modelos: todos
; variantes: OPCION=0x08 OPCION=0x00 OPCION=0x01 OPCION=0x02 OPCION=0x07
; pasos: 400
        org 0
inicio  movlw OPCION
        option
        movlw 0x10
        movwf 0x04
vuelta  clrf 0x01           ; then read at once, and one cycle later
        movf 0x01,w
        movwf 0x00
        incf 0x04,f
        movf 0x01,w
        movwf 0x00
        incf 0x04,f
        movlw 0xfd          ; a write just before the wrap
        movwf 0x01
        nop
        nop
        movf 0x01,w
        incf 0x01,f         ; read-modify-write
        goto siguiente      ; two cycles inside the hold
siguiente
        movf 0x01,w
        bsf 0x01,7
        bcf 0x01,7
        movf 0x01,w
        movlw 0x01
        movwf 0x01
        decfsz 0x01,f       ; skips and stores
        nop
        movf 0x01,w
        movlw 0x01
        movwf 0x04
        movlw 0x40
        movwf 0x00          ; through INDF
        movf 0x01,w
        movlw 0x14
        movwf 0x04
        movf 0x01,w
        movwf 0x00
        call nada
        movf 0x01,w
        movwf 0x1f
        movlw 0x10
        movwf 0x04
        goto vuelta
nada    retlw 0
        org VECTOR
        goto inicio
        end
