; (b) A walk through the banked registers by INDF and FSR: loads, sums,
; rotations and stores through INDF, FSR kept in 0x10..0x1F of each bank.
; 16C56 (one bank) and 16C57 (four).
        org 0
inicio  movlw 0x10
        movwf 0x04
bucle   movf 0x00,w
        addwf 0x08,f
        rlf 0x00,f
        movf 0x08,w
        movwf 0x00
        incf 0x04,f
        bsf 0x04,4
        goto bucle
        org VECTOR
        goto inicio
        end
