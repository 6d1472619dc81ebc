; teclado.asm: cada tecla pulsada de un teclado de 4x4 sale por el terminal
; serie (16C54 a 4 MHz, 9600 baudios 8N1: 104 ciclos por bit). Las filas
; en B0..B3 (salidas, a 0 la que se explora) y las columnas en B4..B7
; (entradas, a 1 por sus resistencias); TX en A0.
PCL:    EQU 2
STATUS: EQU 3
C:      EQU 0
Z:      EQU 2
PORTA:  EQU 5
PORTB:  EQU 6
C1:     EQU 8
C2:     EQU 9
FILA:   EQU 0A
COL:    EQU 0B
MASCARA: EQU 0C
LEIDO:  EQU 0D
TXB:    EQU 0E
BITS:   EQU 0F
CUENTA: EQU 10
INICIO: BSF PORTA,0     ; TX en reposo a 1 antes de ser salida
        MOVLW 0FE
        TRIS PORTA
        MOVLW 0F0
        TRIS PORTB
ESCANEA: CLRF FILA
        MOVLW 0FE       ; la fila 0 a 0
        MOVWF MASCARA
FILAS:  MOVF MASCARA,W
        MOVWF PORTB
        NOP
        MOVF PORTB,W
        MOVWF LEIDO
        CLRF COL
        BTFSS LEIDO,4
        GOTO TECLA
        INCF COL,1
        BTFSS LEIDO,5
        GOTO TECLA
        INCF COL,1
        BTFSS LEIDO,6
        GOTO TECLA
        INCF COL,1
        BTFSS LEIDO,7
        GOTO TECLA
        BSF STATUS,C    ; la fila siguiente
        RLF MASCARA,1
        INCF FILA,1
        MOVLW 04
        SUBWF FILA,W
        BTFSS STATUS,Z
        GOTO FILAS
        GOTO ESCANEA
TECLA:  MOVF FILA,W     ; 4 x FILA + COL
        ADDWF FILA,W
        MOVWF CUENTA
        ADDWF CUENTA,W
        ADDWF COL,W
        CALL CODIGO
        CALL ENVIA
SUELTA: MOVF PORTB,W    ; hasta que se suelta
        ANDLW 0F0
        XORLW 0F0
        BTFSS STATUS,Z
        GOTO SUELTA
        MOVLW 0A        ; 10 ms sin mirar
        CALL MS
        GOTO ESCANEA
CODIGO: ADDWF PCL,1
        RETLW 31        ; 1
        RETLW 32        ; 2
        RETLW 33        ; 3
        RETLW 41        ; A
        RETLW 34        ; 4
        RETLW 35        ; 5
        RETLW 36        ; 6
        RETLW 42        ; B
        RETLW 37        ; 7
        RETLW 38        ; 8
        RETLW 39        ; 9
        RETLW 43        ; C
        RETLW 2A        ; *
        RETLW 30        ; 0
        RETLW 23        ; #
        RETLW 44        ; D
; El byte de W por TX: bit de arranque, 8 bits del menor al mayor, parada.
ENVIA:  MOVWF TXB
        MOVLW 08
        MOVWF BITS
        BCF PORTA,0     ; arranque
        CALL BIT
        NOP
        NOP
        NOP
BUCLE:  RRF TXB,1
        BTFSC STATUS,C
        BSF PORTA,0
        BTFSS STATUS,C
        BCF PORTA,0
        CALL BIT
        DECFSZ BITS,1
        GOTO BUCLE
        BSF PORTA,0     ; parada
        CALL BIT
        RETLW 00
; 96 ciclos con la llamada: con los 8 del bucle, un bit de 104.
BIT:    MOVLW 1E
        MOVWF CUENTA
B1:     DECFSZ CUENTA,1
        GOTO B1
        NOP
        RETLW 00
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
