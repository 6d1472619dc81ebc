; BCF and BSF on every bit, BTFSC and BTFSS with the skip taken and not,
; also on the carry of STATUS.
; modelos: todos
; pasos: 90
        org 0
inicio  clrf 0x10
        bsf 0x10,0
        bsf 0x10,1
        bsf 0x10,2
        bsf 0x10,3
        bsf 0x10,4
        bsf 0x10,5
        bsf 0x10,6
        bsf 0x10,7          ; FF
        movlw 0xff
        movwf 0x11
        bcf 0x11,0
        bcf 0x11,2
        bcf 0x11,4
        bcf 0x11,6          ; AA
        bcf 0x11,7          ; 2A
        btfsc 0x11,0        ; clear: skips
        incf 0x12,f
        btfsc 0x11,1        ; set: no skip
        incf 0x12,f
        btfss 0x11,1        ; set: skips
        incf 0x12,f
        btfss 0x11,7        ; clear: no skip
        incf 0x12,f
        btfss 0x11,5
        incf 0x12,f
        btfsc 0x11,6
        incf 0x12,f
        bsf 0x03,0          ; C = 1
        btfss 0x03,0
        incf 0x13,f
        bcf 0x03,0
        btfsc 0x03,0
        incf 0x13,f
        btfsc 0x03,0
        incf 0x13,f
        bsf 0x1f,3
        bcf 0x1f,3
        bsf 0x09,7
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
