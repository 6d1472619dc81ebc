; Toca una escala en un zumbador de GP5; la tabla da el semiperiodo de cada
; nota en unidades de 8 us.
	list	p=12c508, r=dec
	#include <p12c508.inc>
	__config _IntRC_OSC & _WDT_OFF & _CP_OFF & _MCLRE_OFF

ZUMBADOR	equ	5
	cblock	0x07
	nota, semi, dur, t
	endc

	org	0
	movwf	OSCCAL
	movlw	b'011111'
	tris	GPIO
empieza:
	clrf	nota
toca:	movf	nota, w
	call	notas
	movwf	semi
	movf	semi, f
	skpnz
	goto	empieza
	movlw	200
	movwf	dur
onda:	movlw	1 << ZUMBADOR
	xorwf	GPIO, f
	movf	semi, w
	movwf	t
espera:	nop
	nop
	nop
	nop
	nop
	decfsz	t, f
	goto	espera
	decfsz	dur, f
	goto	onda
	incf	nota, f
	goto	toca

; Do, Re, Mi, Fa, Sol, La, Si, Do, y fin
notas:	addwf	PCL, f
	dt	239, 213, 190, 179, 159, 142, 127, 119, 0
	end
