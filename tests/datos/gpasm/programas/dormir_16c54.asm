; Duerme y despierta con el watchdog: cada despertar incrementa PORTB.
; /TO = 0 tras un despertar por watchdog.
	list	p=16c54
	include	"p16c54.inc"
	__config _LP_OSC & _WDT_ON & _CP_OFF

veces	equ	0x1F

	org	0
inicio:	btfss	STATUS, NOT_TO
	goto	despierta	; viene del watchdog
	clrf	veces		; encendido
	movlw	0
	tris	PORTB
	movlw	b'00001111'	; preescala 1:128 al watchdog
	option
	goto	duerme
despierta:
	incf	veces, f
	movf	veces, w
	movwf	PORTB
duerme:	clrwdt
	sleep
	nop

	org	0x1ff
	goto	inicio
	end
