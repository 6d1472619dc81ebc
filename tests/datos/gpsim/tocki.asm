; Timer 0 counting a T0CKI signal from the first step on, through the
; prescaler ratio chosen by OPCION (T0CS = 1, T0SE = 1), with TMR0 read into W
; on the way; at 250000 Hz it wraps.
; modelos: todos
; variantes: OPCION=0x38 OPCION=0x30 OPCION=0x33
; tocki: 1000 10000 250000
; pasos: 2000
        org 0
inicio  movlw OPCION
        option
vuelta  nop
        nop
        movf 0x01,w
        goto vuelta
        org VECTOR
        goto inicio
        end
