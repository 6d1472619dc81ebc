; (d) A table of RETLW reached by CALL and ADDWF PCL, 16C54.
        org 0
inicio  clrf 0x08
bucle   movf 0x08,w
        andlw 0x07
        call tabla
        addwf 0x09,f
        incf 0x08,f
        goto bucle
tabla   addwf 0x02,f
        retlw 0x01
        retlw 0x02
        retlw 0x04
        retlw 0x08
        retlw 0x10
        retlw 0x20
        retlw 0x40
        retlw 0x80
        org VECTOR
        goto inicio
        end
