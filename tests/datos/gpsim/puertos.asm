; Port latches and pins: output pins read back their latch; BSF and BCF on a
; port read the pins and write the whole latch back.
; modelos: todos
; pasos: 40
        org 0
inicio  movlw 0xdf          ; T0CS = 0: GP2 is a pin again on the 12C50x
        option
        clrw
        tris 6              ; port B / GPIO all outputs
        movlw 0xa5
        movwf 0x06
        movf 0x06,w         ; pins follow the latch
        movwf 0x10
        bsf 0x06,1
        bcf 0x06,0
        movf 0x06,w
        movwf 0x11
        clrf 0x06
        comf 0x06,f
        movlw 0xf7          ; GP3 is an input only pin (fallas/gp3.asm)
        andwf 0x06,w
        movwf 0x12
        clrf 0x06
        movf 0x06,w
        movwf 0x13
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
