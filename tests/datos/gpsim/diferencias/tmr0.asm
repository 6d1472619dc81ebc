; A write to TMR0 only clears the prescaler count here; the chip also holds
; TMR0 for the two cycles after the write.
; modelos: todos
; pasos: 12
; difiere: 5 TMR0=01
        org 0
inicio  movlw 0x08          ; 1:1
        option
        nop
        clrf 0x01           ; step 5
        nop
        nop
        nop
        goto inicio
        org VECTOR
        goto inicio
        end
