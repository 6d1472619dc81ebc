; contador.asm: cuenta las pulsaciones del botón de A2 (a masa al pulsar)
; de 00 a 99 en dos displays de cátodo común multiplexados (16C54 a 4 MHz).
; Segmentos a..g en B0..B6; A0 selecciona las decenas y A1 las unidades,
; a 0. Cada dígito luce 2 ms por vuelta; el botón se lee una vez por vuelta
; y cuenta solo tras 5 lecturas seguidas iguales (20 ms), así que los
; rebotes del contacto no suman.
PCL:    EQU 2
STATUS: EQU 3
Z:      EQU 2
PORTA:  EQU 5
PORTB:  EQU 6
C1:     EQU 8
C2:     EQU 9
UNI:    EQU 0A
DEC:    EQU 0B
ESTADO: EQU 0C          ; el nivel del botón ya filtrado, en el bit 2
CONT:   EQU 0D          ; lecturas seguidas distintas de ESTADO
INICIO: MOVLW 04
        TRIS PORTA      ; A2 entrada, A0 y A1 salidas
        MOVWF ESTADO    ; suelto
        MOVLW 03
        MOVWF PORTA     ; ningún dígito
        MOVLW 00
        TRIS PORTB
        CLRF UNI
        CLRF DEC
        CLRF CONT
LAZO:   MOVF DEC,W
        CALL SEG
        MOVWF PORTB
        BCF PORTA,0     ; decenas
        MOVLW 02
        CALL MS
        BSF PORTA,0
        MOVF UNI,W
        CALL SEG
        MOVWF PORTB
        BCF PORTA,1     ; unidades
        MOVLW 02
        CALL MS
        BSF PORTA,1
        MOVF PORTA,W    ; ¿el botón está como ESTADO?
        XORWF ESTADO,W
        ANDLW 04
        BTFSC STATUS,Z
        GOTO IGUAL
        INCF CONT,1
        MOVLW 05
        SUBWF CONT,W
        BTFSS STATUS,Z
        GOTO LAZO
        CLRF CONT       ; cinco lecturas: el botón ha cambiado
        MOVLW 04
        XORWF ESTADO,1
        BTFSC ESTADO,2  ; al soltarlo no se cuenta
        GOTO LAZO
        INCF UNI,1
        MOVLW 0A
        SUBWF UNI,W
        BTFSS STATUS,Z
        GOTO LAZO
        CLRF UNI
        INCF DEC,1
        MOVLW 0A
        SUBWF DEC,W
        BTFSC STATUS,Z
        CLRF DEC
        GOTO LAZO
IGUAL:  CLRF CONT
        GOTO LAZO
; Los segmentos (gfedcba) de la cifra de W.
SEG:    ADDWF PCL,1
        RETLW 3F
        RETLW 06
        RETLW 5B
        RETLW 4F
        RETLW 66
        RETLW 6D
        RETLW 7D
        RETLW 07
        RETLW 7F
        RETLW 6F
; W milisegundos, más o menos.
MS:     MOVWF C2
M2:     MOVLW 0F9
        MOVWF C1
M1:     NOP
        DECFSZ C1,1
        GOTO M1
        DECFSZ C2,1
        GOTO M2
        RETLW 00
        ORG 1FF
        GOTO INICIO
