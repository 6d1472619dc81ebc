; RAM banks through FSR bit 5 (two banks on the 12C509, one elsewhere): each
; bank's cell holds its own value, direct addressing follows the bank in FSR.
; modelos: todos
; pasos: 80
        org 0
inicio  clrf 0x04           ; bank 0
        movlw 0xb0
        movwf 0x10
        movlw 0xb1
        movwf 0x1f
        bsf 0x04,5          ; bank 1
        movlw 0xc0
        movwf 0x10          ; bank 1 on the 12C509, bank 0 elsewhere
        movlw 0xc1
        movwf 0x1e
        bcf 0x04,5
        movf 0x10,w
        movwf 0x08          ; B0 or C0
        bsf 0x04,6          ; not a bank bit on any of these
        movf 0x10,w
        movwf 0x09
        bsf 0x04,5
        movf 0x1e,w
        movwf 0x0a
        movlw 0x3e
        movwf 0x04
        movf 0x00,w         ; bank 1, address 1E through INDF
        movwf 0x0b
        movlw 0x0f
        movwf 0x04
        movf 0x00,w         ; common RAM through INDF
        movwf 0x0c
        movlw 0x2f
        movwf 0x04
        movlw 0x99
        movwf 0x00          ; 0F again: common to both banks
        movf 0x0f,w
        movwf 0x0d
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
