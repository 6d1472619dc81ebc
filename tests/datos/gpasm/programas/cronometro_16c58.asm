; Cronómetro de décimas: RA0 arranca y para, RA1 pone a cero.
	processor	16C58A
	#include	<p16c58a.inc>
	__config	_XT_OSC & _WDT_OFF & _CP_OFF

#define	MARCHA	PORTA, 0
#define	CERO	PORTA, 1

	cblock	0x08
	decimas, segundos
	corre
	t1, t2
	endc

	org	0x000
	goto	arranque

decima:	movlw	.100		; 100 x 1 ms
	movwf	t1
dc1:	movlw	.249
	movwf	t2
dc2:	nop
	decfsz	t2, F
	goto	dc2
	decfsz	t1, F
	goto	dc1
	retlw	0

arranque:
	movlw	0x0F
	tris	PORTA
	clrw
	tris	PORTB
	clrf	corre
a_cero:	clrf	decimas
	clrf	segundos
vuelta:	btfss	CERO
	goto	a_cero
	btfss	MARCHA
	comf	corre, F
	call	decima
	movf	corre, F
	bz	vuelta
	incf	decimas, F
	movlw	.10
	subwf	decimas, W
	bnz	muestra
	clrf	decimas
	incf	segundos, F
muestra:
	swapf	segundos, W
	iorwf	decimas, W
	movwf	PORTB
	goto	vuelta

	org	0x7FF
	goto	arranque
	end
