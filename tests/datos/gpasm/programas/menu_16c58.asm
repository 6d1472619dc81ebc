; Menú de cuatro opciones con una tabla de saltos; cada opción está en otra
; página del 16C58B.
	list	p=16c58b
	#include <p16c58b.inc>
	__config _XT_OSC & _WDT_OFF & _CP_OFF

opcion	equ	0x08

	org	0
	goto	inicio

salta:	andlw	3
	addwf	PCL, f
	goto	op0
	goto	lejos1
	goto	lejos2
	goto	lejos3
lejos1	lgoto	op1
lejos2	lgoto	op2
lejos3	lgoto	op3

op0:	movlw	0x01
	goto	muestra

inicio:	movlw	0xFF
	tris	PORTA
	clrw
	tris	PORTB
lee:	movf	PORTA, w
	movwf	opcion
	goto	salta
muestra:
	movwf	PORTB
	goto	lee

	org	0x200
op1:	movlw	0x02
	lgoto	muestra
	org	0x400
op2:	movlw	0x04
	lgoto	muestra
	org	0x600
op3:	movlw	0x08
	lgoto	muestra

	org	0x7ff
	goto	inicio
	end
