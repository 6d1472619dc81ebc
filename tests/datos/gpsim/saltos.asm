; GOTO, CALL and RETLW, a table read by ADDWF PCL, a jump by MOVWF PCL and
; PCL read as the address after the instruction.
; modelos: todos
; pasos: 80
        org 0
inicio  goto arriba
tabla   addwf 0x02,f
        retlw 0x10
        retlw 0x20
        retlw 0x30
        retlw 0x40
arriba  movlw 0x02
        call tabla
        movwf 0x10          ; 30
        movlw 0x00
        call tabla
        movwf 0x11          ; 10
        movlw 0x03
        call tabla
        movwf 0x12          ; 40
        call sub
        movwf 0x13
        movf 0x02,w         ; address after this one
        movwf 0x14
        movlw destino
        movwf 0x02          ; jump, two cycles
        incf 0x15,f         ; jumped over
destino incf 0x16,f
        goto lejos
sub     call sub2
        retlw 0x5a
sub2    retlw 0xa5
        org 0x80
lejos   movf 0x02,w
        movwf 0x17
        goto fin
fin     goto fin
        org VECTOR
        goto inicio
        end
