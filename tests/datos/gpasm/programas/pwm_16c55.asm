; PWM por programa en RC7: el ciclo de trabajo lo fija RB (0..255).
	list p=16c55, r=hex
	#include <p16c55.inc>
	__config _HS_OSC & _WDT_OFF & _CP_OFF

ciclo	= 0x08
fase	= 0x09
SALIDA	= 7

	org	0
	movlw	0x7F
	tris	PORTC
	movlw	0xFF
	tris	PORTB
	clrf	fase
pwm:	movf	PORTB, w
	movwf	ciclo
	movf	fase, w
	subwf	ciclo, w	; ciclo - fase
	skpnc
	bsf	PORTC, SALIDA
	skpc
	bcf	PORTC, SALIDA
	incf	fase, f
	goto	pwm

	org	0x1ff
	goto	0
	end
