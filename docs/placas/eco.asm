; eco.asm: el pin RX (A1) copiado en TX (A0), sin más: el terminal recibe
; lo mismo que envía (16C54 a 4 MHz). Sirve para probar --terminal.
PORTA:  EQU 5
INICIO: BSF PORTA,0     ; TX en reposo a 1 antes de ser salida
        MOVLW 0E
        TRIS PORTA
LAZO:   BTFSC PORTA,1
        BSF PORTA,0
        BTFSS PORTA,1
        BCF PORTA,0
        GOTO LAZO
        ORG 1FF
        GOTO INICIO
