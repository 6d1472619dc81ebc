; Programa repartido en las dos páginas del 16C56: el bucle principal en
; la página 0 llama a rutinas de la página 1 con LCALL y PAGESEL.
	list	p=16c56
	#include <p16c56.inc>
	__config _XT_OSC & _WDT_OFF & _CP_OFF

	cblock	0x08
	cuenta, tmp
	endc

	org	0x000
inicio:	movlw	0
	tris	PORTB
	clrf	cuenta
bucle:	lcall	mostrar
	pagesel	pausa
	call	pausa
	pagesel	$
	incf	cuenta, f
	lgoto	bucle

	org	0x200		; página 1
mostrar:
	movf	cuenta, w
	movwf	PORTB
	retlw	0
pausa:	movlw	0xFF
	movwf	tmp
pa1:	decfsz	tmp, f
	goto	pa1
	retlw	0

	org	0x3FF		; tras el reset PA0 vale 0: página 0
	goto	inicio
	end
