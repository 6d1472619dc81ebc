; Multiplicación de 8 x 8 bits con resultado de 16, desenrollada con una
; macro que se repite para cada bit.
	list	p=16c57, r=dec
	#include <p16c57.inc>
	__config _XT_OSC & _WDT_OFF & _CP_OFF

	cblock	0x08
	mando		; multiplicando
	mador		; multiplicador
	prod_h
	prod_l
	endc

PASO	macro	bit
	btfsc	mador, bit
	addwf	prod_h, f
	rrf	prod_h, f
	rrf	prod_l, f
	endm

	org	0
	goto	prueba

; prod = mando * mador
mult:	clrf	prod_h
	clrf	prod_l
	movf	mando, w
	bcf	STATUS, C
i	set	0
	while	i < 8
	PASO	i
i	set	i + 1
	endw
	retlw	0

prueba:	movlw	123
	movwf	mando
	movlw	45
	movwf	mador
	call	mult
	goto	$

	org	0x7FF
	goto	prueba
	end
