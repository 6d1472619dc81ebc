; Semáforo de tres luces en RB0..RB2 con una tabla de estados.
	LIST P=16C54, R=DEC
	INCLUDE "p16c54.inc"
	__config _XT_OSC & _WDT_OFF & _CP_OFF

ROJO	EQU	0
AMBAR	EQU	1
VERDE	EQU	2

estado	equ	0x08
tiempo	equ	0x09
cont1	equ	0x0A
cont2	equ	0x0B

	org	0

principal:
	movlw	0
	tris	PORTB
	clrf	estado
ciclo:
	movf	estado, W
	call	luces
	movwf	PORTB
	movf	estado, W
	call	duracion
	movwf	tiempo
espera:
	call	segundo
	decfsz	tiempo, F
	goto	espera
	incf	estado, F
	movlw	4
	subwf	estado, W
	btfsc	STATUS, Z
	clrf	estado
	goto	ciclo

; Luces de cada estado: rojo, rojo+ámbar, verde, ámbar
luces:
	addwf	PCL, F
	retlw	(1 << ROJO)
	retlw	(1 << ROJO) | (1 << AMBAR)
	retlw	(1 << VERDE)
	retlw	(1 << AMBAR)

; Segundos de cada estado
duracion:
	addwf	PCL, F
	dt	10, 2, 8, 3

; Un segundo, aproximado
segundo:
	movlw	250
	movwf	cont1
s1:	movlw	200
	movwf	cont2
s2:	decfsz	cont2, F
	goto	s2
	decfsz	cont1, F
	goto	s1
	retlw	0

	org	0x1FF
	goto	principal
	end
