; The end of program memory: an instruction at the last address continues
; at 0, whether reached by the reset or by a jump.
; modelos: todos
; pasos: 30
; falla: 16C56 7 PC=3FE
        org 0
cero    incf 0x10,f
        movf 0x10,w
        xorlw 0x02
        btfsc 0x03,2
        goto fin
        bsf 0x03,5          ; the last page on the 1024-word models
        goto (VECTOR-1) & 0x1ff
fin     goto fin
        org VECTOR-1
        bcf 0x03,5
        incf 0x11,f         ; at reset and after the jump: on to 0
        end
