; Un programa con número de serie en las posiciones de identificación y
; protección de código.
	list	p=16c57
	include	"p16c57.inc"
	__config _CP_ON & _WDT_ON & _XT_OSC
	__idlocs 0x2024

	org	0
	clrwdt
	movlw	b'00001111'	; watchdog con preescala 1:128
	option
vivo:	clrwdt
	incf	PORTB, f
	goto	vivo

	org	0x7ff
	goto	0
	end
