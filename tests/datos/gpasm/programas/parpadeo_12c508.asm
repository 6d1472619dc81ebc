;******************************************************************
; Parpadeo en GP0 con el oscilador interno de 4 MHz del 12C508.
; La última palabra de la memoria guarda MOVLW con la calibración:
; el programa la copia en OSCCAL al empezar.
;******************************************************************
	list	p=12c508
	#include <p12c508.inc>
	__config _IntRC_OSC & _WDT_OFF & _CP_OFF & _MCLRE_OFF

	cblock	0x07
	d1, d2
	endc

	org	0
	movwf	OSCCAL		; W trae la calibración de fábrica
	movlw	b'11011111'	; GP2 como E/S: T0CS = 0
	option
	movlw	b'111110'
	tris	GPIO
parpadea:
	movlw	b'000001'
	xorwf	GPIO, f
	call	pausa
	goto	parpadea

pausa:	movlw	.250
	movwf	d1
pa1:	movlw	.250
	movwf	d2
pa2:	nop
	decfsz	d2, f
	goto	pa2
	decfsz	d1, f
	goto	pa1
	retlw	0
	end
