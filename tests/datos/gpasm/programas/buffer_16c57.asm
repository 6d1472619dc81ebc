; Cola circular de 16 bytes en el banco 2 (0x50..0x5F), escrita con lo que
; llega por el puerto C y leída hacia el puerto B.
	list	p=16c57
	include	<p16c57.inc>
	__config _HS_OSC & _WDT_OFF & _CP_OFF

COLA	equ	0x50
TAM	equ	.16
	cblock	0x08
	entra, sale, dato, guarda_fsr
	endc

; Apunta FSR a COLA + registro (entra o sale)
apunta	macro	reg
	movf	reg, w
	andlw	TAM - 1
	iorlw	COLA
	movwf	FSR
	endm

	org	0
	goto	inicio

mete:	apunta	entra
	movf	dato, w
	movwf	INDF
	incf	entra, f
	retlw	0

saca:	apunta	sale
	movf	INDF, w
	movwf	dato
	incf	sale, f
	retlw	0

inicio:	movlw	0xFF
	tris	PORTC
	clrw
	tris	PORTB
	clrf	entra
	clrf	sale
bucle:	movf	PORTC, w
	movwf	dato
	call	mete
	movf	entra, w
	xorwf	sale, w
	andlw	TAM - 1
	skpz
	call	saca
	movf	dato, w
	movwf	PORTB
	goto	bucle

	org	0x7ff
	goto	inicio
	end
