; Tabla de 256 valores (una rampa) en la página 1, leída con PCL.
; En el 12-bit core un CALL solo llega a la primera mitad de una página.
	list	p=16c56, r=dec
	include	"p16c56.inc"
	__config _RC_OSC & _WDT_OFF & _CP_OFF

indice	equ	0x08

	org	0
	movlw	0
	tris	PORTB
	clrf	indice
otra:	movf	indice, w
	bsf	STATUS, 5	; PA0: la tabla está en la página 1
	call	tabla
	bcf	STATUS, 5
	movwf	PORTB
	incf	indice, f
	goto	otra

	org	0x200
tabla:	addwf	PCL, f
n	set	0
	while	n < 255
	retlw	n / 2
n	set	n + 1
	endw

	org	0x3ff
	goto	0
	end
