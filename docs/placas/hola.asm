; hola.asm: "HOLA MUNDO" en la primera línea de un LCD de 16x2 con bus de
; 4 bits (16C54 a 4 MHz: un ciclo por microsegundo). RS en A0, E en A1,
; R/W en A2 y D4..D7 en B4..B7. Tras la inicialización por instrucciones,
; cada orden y cada carácter esperan a que el LCD no esté ocupado.
PCL:    EQU 2
STATUS: EQU 3
Z:      EQU 2
PORTA:  EQU 5
PORTB:  EQU 6
RS:     EQU 0
E:      EQU 1
RW:     EQU 2
C1:     EQU 8
C2:     EQU 9
DATO:   EQU 0A
IND:    EQU 0B
BUSY:   EQU 0C
INICIO: MOVLW 00
        TRIS PORTA      ; RS, E y R/W salidas
        TRIS PORTB      ; D4..D7 salidas
        CLRF PORTA
        CLRF PORTB
        MOVLW 14        ; 20 ms tras el encendido
        CALL MS
        MOVLW 30        ; tres veces "8 bits", como pide el fabricante
        CALL NIBBLE
        MOVLW 05
        CALL MS
        MOVLW 30
        CALL NIBBLE
        MOVLW 01
        CALL MS
        MOVLW 30
        CALL NIBBLE
        MOVLW 01
        CALL MS
        MOVLW 20        ; bus de 4 bits
        CALL NIBBLE
        MOVLW 01
        CALL MS
        MOVLW 28        ; 4 bits, dos líneas, 5x8
        CALL ORDEN
        MOVLW 0C        ; display encendido, sin cursor
        CALL ORDEN
        MOVLW 01        ; borra
        CALL ORDEN
        MOVLW 06        ; la dirección crece, sin desplazar
        CALL ORDEN
        CLRF IND
TEXTO:  MOVF IND,W
        CALL TABLA
        MOVWF DATO
        MOVF DATO,1     ; el 0 termina el texto
        BTFSC STATUS,Z
        GOTO FIN
        MOVF DATO,W
        CALL CARACTER
        INCF IND,1
        GOTO TEXTO
FIN:    GOTO FIN
TABLA:  ADDWF PCL,1
        RETLW 48        ; H
        RETLW 4F        ; O
        RETLW 4C        ; L
        RETLW 41        ; A
        RETLW 20
        RETLW 4D        ; M
        RETLW 55        ; U
        RETLW 4E        ; N
        RETLW 44        ; D
        RETLW 4F        ; O
        RETLW 00
; Una orden (RS = 0) o un carácter (RS = 1) en W: dos medios bytes, el alto primero.
ORDEN:  MOVWF DATO
        CALL LIBRE
        BCF PORTA,RS
        GOTO ENVIA
CARACTER: MOVWF DATO
        CALL LIBRE
        BSF PORTA,RS
ENVIA:  MOVF DATO,W
        CALL NIBBLE
        SWAPF DATO,W
        CALL NIBBLE
        RETLW 00
; El medio byte alto de W en D7..D4 y un pulso de E.
NIBBLE: MOVWF PORTB
        BSF PORTA,E
        NOP
        BCF PORTA,E
        RETLW 00
; Lee la bandera de ocupado (D7 del medio byte alto) hasta que se apaga.
LIBRE:  MOVLW 0F0
        TRIS PORTB      ; D4..D7 entradas
        BCF PORTA,RS
        BSF PORTA,RW
LEE:    BSF PORTA,E
        NOP
        MOVF PORTB,W
        BCF PORTA,E
        MOVWF BUSY
        BSF PORTA,E     ; el medio byte bajo, que no hace falta
        NOP
        BCF PORTA,E
        BTFSC BUSY,7
        GOTO LEE
        BCF PORTA,RW
        MOVLW 00
        TRIS PORTB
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
