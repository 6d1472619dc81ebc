;=====================================================================
; Decodificador de siete segmentos: el número de RA0..RA3 se muestra
; en un display de cátodo común conectado a RB0..RB6 (a..g).
;=====================================================================
        list    p=16c54, r=dec
        include <p16c54.inc>
        __config _HS_OSC & _WDT_OFF & _CP_ON

digito  equ     0x10

        org     0x000
arranque:
        movlw   0x0F
        tris    PORTA
        movlw   0x00
        tris    PORTB
leer:
        movf    PORTA, w
        andlw   0x0F
        movwf   digito
        call    segmentos
        movwf   PORTB
        goto    leer

;  gfedcba
segmentos:
        movf    digito, w
        addwf   PCL, f
        retlw   B'00111111'     ; 0
        retlw   B'00000110'     ; 1
        retlw   B'01011011'     ; 2
        retlw   B'01001111'     ; 3
        retlw   B'01100110'     ; 4
        retlw   B'01101101'     ; 5
        retlw   B'01111101'     ; 6
        retlw   B'00000111'     ; 7
        retlw   B'01111111'     ; 8
        retlw   B'01101111'     ; 9
        retlw   B'01110111'     ; A
        retlw   B'01111100'     ; b
        retlw   B'00111001'     ; C
        retlw   B'01011110'     ; d
        retlw   B'01111001'     ; E
        retlw   B'01110001'     ; F

        org     0x1FF
        goto    arranque
        end
