; Borra la RAM de los cuatro bancos del 16C57 con direccionamiento
; indirecto, y guarda variables en los bancos 1 y 3 con BANKSEL.
	list	p=16c57
	#include <p16c57.inc>
	__config _XT_OSC & _WDT_OFF & _CP_OFF

comun	equ	0x08		; 0x08..0x0F se ven desde todos los bancos
total	equ	0x30		; banco 1
maximo	equ	0x70		; banco 3

	org	0
	goto	inicio

borra:	movlw	0x10
	movwf	FSR
b_otro:	clrf	INDF
	incf	FSR, f
	btfsc	FSR, 4		; al pasar de 0x1F a 0x20, el bit 4 vuelve a 0
	goto	b_otro
	movlw	0x10
	addwf	FSR, f		; siguiente banco: 0x30, 0x50, 0x70
	btfss	FSR, 7
	goto	b_otro
	retlw	0

inicio:	call	borra
	clrf	FSR
	banksel	total
	movlw	.100
	movwf	total
	banksel	maximo
	movlw	.200
	movwf	maximo
	banksel	comun
	incf	comun, f
	banksel	total
	decfsz	total, f
	goto	$-3
	goto	inicio

	org	0x7FF
	goto	inicio
	end
