; Code in blocks placed by ORG, an ORG to a symbol and the reset vector.
VECTOR: EQU 7FF
TABLAS: EQU 100
        ORG 0
arranque: movlw 0
        goto bucle
        ORG 10
bucle:  call subr
        goto bucle
        ORG 0F0
subr:   retlw 1
        ORG TABLAS
        retlw 41
        retlw 42
fin:
        ORG 200
        clrw
        goto fin
        sleep
        ORG VECTOR
        goto arranque
        END
