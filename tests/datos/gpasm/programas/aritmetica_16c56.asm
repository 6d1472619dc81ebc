; Suma y resta de 16 bits con las instrucciones especiales de gpasm.
	list	p=16c56
	#include <p16c56.inc>
	__config _XT_OSC & _WDT_OFF & _CP_OFF

CONSTANTE	equ	0x1234
	cblock	0x08
	a_lo, a_hi
	b_lo, b_hi
	endc

	org	0
	goto	empieza

; a = a + b
suma16:	movf	b_lo, w
	addwf	a_lo, f
	addcf	a_hi, f
	movf	b_hi, w
	addwf	a_hi, f
	retlw	0

; a = a - b
resta16:
	movf	b_lo, w
	subwf	a_lo, f
	subcf	a_hi, f
	movf	b_hi, w
	subwf	a_hi, f
	retlw	0

; a = -a
niega16:
	comf	a_lo, f
	comf	a_hi, f
	incf	a_lo, f
	skpnz
	incf	a_hi, f
	retlw	0

empieza:
	movlw	LOW CONSTANTE
	movwf	a_lo
	movlw	HIGH CONSTANTE
	movwf	a_hi
	movlw	LOW (CONSTANTE / 3)
	movwf	b_lo
	movlw	HIGH (CONSTANTE / 3)
	movwf	b_hi
	call	suma16
	call	resta16
	call	niega16
	tstf	a_hi
	bz	cero
	negf	b_lo, f
cero:	goto	$

	org	0x3ff
	goto	0
	end
