; OPTION, TRIS of each port, CLRWDT setting /TO and /PD, and SLEEP clearing
; /PD as the last step.
; modelos: todos
; pasos: 17
        org 0
inicio  movlw 0xdf
        option
        movlw 0x05
        tris 5
        movlw 0x0a
        tris 6
        movlw 0x3c
        tris 7
        clrwdt
        movlw 0xc7
        option
        movf 0x03,w
        movwf 0x10
        clrwdt
        movf 0x03,w
        sleep
        org VECTOR
        goto inicio
        end
