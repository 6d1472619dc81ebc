; (e) GPIO driven by a counter kept in file 7 (RAM on this chip), a register
; of each bank chosen by FSR bit 5, GPIO read back. 12C509.
        org 0
inicio  movlw 0x00
        tris 6
bucle   incf 0x07,f
        movf 0x07,w
        movwf 0x06
        bsf 0x04,5
        movwf 0x10
        bcf 0x04,5
        xorwf 0x10,f
        btfss 0x06,0
        goto bucle
        decf 0x11,f
        goto bucle
        org VECTOR
        goto inicio
        end
