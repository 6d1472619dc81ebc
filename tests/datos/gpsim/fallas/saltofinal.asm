; A skip taken by the instruction before the last address continues at 0;
; gpsim stays on the skip instruction.
; modelos: todos
; pasos: 8
; falla: todos 5 PC=000
; falla: 16C56 4 PC=3FE
        org 0
cero    bcf 0x03,5
        incf 0x10,f
        goto cero
prepara clrf 0x10           ; Z set
        bsf 0x03,5          ; the last page on the 1024-word models
        goto (VECTOR-1) & 0x1ff
        org VECTOR-1
        btfss 0x03,2        ; step 5: skips the last address
        goto prepara
        end
