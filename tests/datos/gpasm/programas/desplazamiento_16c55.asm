; Registro de desplazamiento: saca un byte bit a bit por RC0 (dato) y
; RC1 (reloj), y lo memoriza con un pulso en RC2. PORTC solo en 16C55/57.
	list	p=16c55
	include	<p16c55.inc>
	__config _XT_OSC & _WDT_OFF & _CP_OFF

#define	DATO	PORTC, 0
#define	RELOJ	PORTC, 1
#define	CERROJO	PORTC, 2

	cblock	0x08
	byte
	bits
	valor
	endc

	org	0
	movlw	b'11111000'
	tris	PORTC
	clrf	PORTC
	clrf	valor
otro:	movf	valor, w
	call	envia
	incf	valor, f
	goto	otro

envia:	movwf	byte
	movlw	8
	movwf	bits
bit:	bcf	DATO
	rlf	byte, f		; el bit 7 pasa al acarreo
	btfsc	STATUS, C
	bsf	DATO
	bsf	RELOJ
	bcf	RELOJ
	decfsz	bits, f
	goto	bit
	bsf	CERROJO
	bcf	CERROJO
	retlw	0

	org	0x1FF
	goto	0
	end
