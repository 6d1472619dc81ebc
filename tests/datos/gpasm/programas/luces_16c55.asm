; El coche fantástico: un LED que va y viene por PORTB.
	processor 16C55
	#include <p16c55.inc>
	__CONFIG _XT_OSC & _WDT_OFF & _CP_OFF

	CBLOCK 0x08
	d1
	d2
	ENDC

	ORG 0
	clrw
	tris PORTB
	movlw 1
	movwf PORTB
	clrc
izquierda:
	call pausa
	rlf PORTB, f
	btfss PORTB, 7
	goto izquierda
derecha:
	call pausa
	rrf PORTB, f
	btfss PORTB, 0
	goto derecha
	goto izquierda

pausa:	movlw H'40'
	movwf d1
p1:	movlw H'FF'
	movwf d2
p2:	decfsz d2, F
	goto p2
	decfsz d1, F
	goto p1
	retlw 0

	ORG 0x1FF
	goto 0
	END
