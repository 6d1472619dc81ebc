; GP3 is an input only pin: TRIS cannot make it an output, so its latch never
; reaches it and GPIO reads its level (0, nobody drives it). gpsim keeps
; TRIS bit 3 and reads the latch.
; modelos: 12C508 12C509
; pasos: 10
; falla: todos 8 W=00
        org 0
inicio  movlw 0xdf          ; T0CS = 0: GP2 is a pin too
        option
        clrw
        tris 6              ; all outputs but GP3
        movlw 0x08
        movwf 0x06
        movf 0x06,w         ; step 8
        goto inicio
        org VECTOR
        goto inicio
        end
