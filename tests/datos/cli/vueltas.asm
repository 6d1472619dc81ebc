; Keeps busy with what the refresh follows: FSR, INDF, a port and its TRIS,
; a table reached through PCL.
INICIO: MOVLW 10
        MOVWF 4
        MOVLW 10
        MOVWF 08
BUCLE:  MOVF 08,W
        ANDLW 03
        CALL TABLA
        ADDWF 09,1
        MOVWF 0
        INCF 4,1
        BSF 4,4
        RLF 0A,1
        BTFSC 3,0
        INCF 0B,1
        SWAPF 0A,W
        XORWF 0C,1
        MOVWF 6
        TRIS 6
        DECFSZ 08,1
        GOTO BUCLE
        GOTO INICIO
TABLA:  ADDWF 2,1
        RETLW 01
        RETLW 02
        RETLW 04
        RETLW 08
        ORG 1FF
        GOTO INICIO
