; parpadeo.asm: mientras se pulsa el botón de GP3 (a masa), el LED de GP2
; parpadea; al soltarlo, el PIC duerme hasta el siguiente cambio de GP3.
GPIO:   EQU 6
CUENTA: EQU 10
INICIO: MOVLW 1F        ; OPTION: despertar por cambio de pin, GP2 como E/S
        OPTION
        MOVLW 3B        ; GP2 es una salida
        TRIS GPIO
LAZO:   BTFSC GPIO,3    ; ¿pulsado?
        GOTO DUERME
        BTFSS GPIO,2    ; invierte el LED
        GOTO ENCIENDE
        BCF GPIO,2
        GOTO PAUSA
ENCIENDE: BSF GPIO,2
PAUSA:  MOVLW 40
        MOVWF CUENTA
ESPERA: DECFSZ CUENTA,1
        GOTO ESPERA
        GOTO LAZO
DUERME: BCF GPIO,2
        SLEEP
        ORG 1FF
        GOTO INICIO
