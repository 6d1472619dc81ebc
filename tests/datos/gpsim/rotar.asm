; RRF and RLF through the carry: nine rotations bring a value back, Z is
; never touched.
; modelos: todos
; pasos: 70
        org 0
inicio  movlw 0x81
        movwf 0x10
        bcf 0x03,0
        rrf 0x10,f          ; 40, C = 1
        rrf 0x10,f          ; A0, C = 0
        rrf 0x10,f
        rrf 0x10,f
        rrf 0x10,f
        rrf 0x10,f
        rrf 0x10,f
        rrf 0x10,f
        rrf 0x10,f          ; 81 again
        movlw 0x80
        movwf 0x11
        bcf 0x03,0
        rlf 0x11,f          ; 00, C = 1, Z untouched
        rlf 0x11,f          ; 01, C = 0
        rlf 0x11,w
        movwf 0x12
        bsf 0x03,0
        rlf 0x12,f          ; 05
        bsf 0x03,0
        rrf 0x12,w          ; 82
        movwf 0x13
        clrf 0x14           ; Z = 1
        bcf 0x03,0
        rrf 0x14,f          ; 00, Z stays 1
        movlw 0x01
        movwf 0x15
        rrf 0x15,f          ; 00, C = 1
        rlf 0x15,f          ; 01
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
