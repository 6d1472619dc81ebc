; parpadeo.asm: el LED de B0 parpadea una vez por segundo (16C54 a 4 MHz:
; un millón de ciclos por segundo). Medio segundo encendido, medio apagado.
PORTB:  EQU 6
C1:     EQU 8
C2:     EQU 9
C3:     EQU 0A
INICIO: MOVLW 00
        TRIS PORTB      ; todo el puerto B como salidas
        CLRF PORTB
LAZO:   MOVLW 01
        XORWF PORTB,1   ; invierte el LED
        CALL ESPERA     ; 499992 ciclos, más los 8 del lazo
        GOTO LAZO
; 499992 ciclos: 5 vueltas de 99996 (C2 = 0CB, C1 = 0A3) y 12 de ajuste.
ESPERA: MOVLW 05
        MOVWF C3
E3:     MOVLW 0CB
        MOVWF C2
E2:     MOVLW 0A3
        MOVWF C1
E1:     DECFSZ C1,1
        GOTO E1
        DECFSZ C2,1
        GOTO E2
        DECFSZ C3,1
        GOTO E3
        RETLW 00
        ORG 1FF
        GOTO INICIO
