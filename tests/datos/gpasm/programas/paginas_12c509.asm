; El 12C509 tiene dos páginas de programa y dos bancos de registros: un
; contador en el banco 1 y una rutina en la página 1.
	list	p=12c509
	#include <p12c509.inc>
	__config _IntRC_OSC & _WDT_OFF & _CP_OFF & _MCLRE_OFF

	cblock	0x07
	comun
	endc
	cblock	0x30		; banco 1
	pasos
	limite
	endc

	org	0
	movwf	OSCCAL
	clrf	FSR
	banksel	limite
	movlw	.10
	movwf	limite
	clrf	pasos
otra:	pagesel	cuenta
	call	cuenta
	pagesel	otra
	banksel	comun
	movwf	comun
	movwf	GPIO
	goto	otra

	org	0x200
cuenta:	banksel	pasos
	incf	pasos, f
	movf	pasos, w
	subwf	limite, w
	skpnz
	clrf	pasos
	movf	pasos, w
	retlw	0
	end
