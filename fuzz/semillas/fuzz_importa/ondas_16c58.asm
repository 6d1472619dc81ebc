; Genera una onda senoidal de 32 muestras por PORTB; la tabla la calcula
; el ensamblador con una aproximación entera.
	list	p=16c58a
	#include <p16c58a.inc>
	__config _HS_OSC & _WDT_OFF & _CP_OFF

	cblock	0x08
	muestra
	endc

	org	0
	goto	inicio

seno:	andlw	0x1F
	addwf	PCL, f
k	set	0
	while	k < .32
; parábola por cuadrantes: 128 + 127 * f(k)
fase	set	k % .16
cuadrado	set	(fase * (.16 - fase)) * .127 / .64
	if	k < .16
	retlw	.128 + cuadrado
	else
	retlw	.128 - cuadrado
	endif
k	set	k + 1
	endw

inicio:	clrw
	tris	PORTB
	clrf	muestra
sale:	movf	muestra, w
	call	seno
	movwf	PORTB
	incf	muestra, f
	goto	sale

	org	0x7ff
	goto	inicio
	end
