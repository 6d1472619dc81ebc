; Una misma fuente para dos placas: la versión de pruebas hace parpadear
; RB7 y la de producción no. Se elige con DEPURAR.
	list	p=16c56
	#include <p16c56.inc>

#define	DEPURAR
VERSION	equ	2

	ifdef	DEPURAR
	__config _XT_OSC & _WDT_OFF & _CP_OFF
	else
	__config _XT_OSC & _WDT_ON & _CP_ON
	endif

	cblock	0x10
	contador
	endc

	org	0
	clrw
	tris	PORTB
	if VERSION >= 2
	movlw	0x55		; patrón de la versión 2
	else
	movlw	0xAA
	endif
	movwf	PORTB
principal:
	incf	contador, f
	ifdef	DEPURAR
	btfsc	contador, 7
	bsf	PORTB, 7
	btfss	contador, 7
	bcf	PORTB, 7
	endif
	ifndef	SIN_WATCHDOG
	clrwdt
	endif
	goto	principal

	org	0x3ff
	goto	0
	end
