; Prueba de la RAM de los cuatro bancos del 16C58A: escribe 0x55 y 0xAA
; en cada registro y lo comprueba; enciende RB0 si todo va bien.
	list	p=16c58a
	include	<p16c58a.inc>
	__config _XT_OSC & _WDT_OFF & _CP_OFF

	cblock	0x08
	patron
	errores
	endc

PRUEBA	macro	valor
	local	escribe
	movlw	valor
	movwf	patron
	movlw	0x10
	movwf	FSR
escribe	movf	patron, w
	movwf	INDF
	xorwf	INDF, w
	skpz
	incf	errores, f
	incf	FSR, f
	movlw	0x10
	btfss	FSR, 4
	addwf	FSR, f
	movf	FSR, w
	andlw	0x7F
	skpz
	goto	escribe
	endm

	org	0
	clrw
	tris	PORTB
	clrf	errores
	PRUEBA	0x55
	PRUEBA	0xAA
	movf	errores, w
	skpnz
	bsf	PORTB, 0
	goto	$

	org	0x7ff
	goto	0
	end
