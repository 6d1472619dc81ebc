; Dado electrónico: mientras GP3 está pulsado, un registro de
; desplazamiento con realimentación cambia; al soltar, muestra 1..6.
	list	p=12c509
	#include <p12c509.inc>
	__config _IntRC_OSC & _WDT_OFF & _CP_OFF & _MCLRE_OFF

	cblock	0x07
	azar
	cara
	endc

	org	0
	movwf	OSCCAL
	movlw	1 << GP3
	tris	GPIO
	movlw	0xA5
	movwf	azar
tira:	bcf	STATUS, C
	rlf	azar, f
	btfsc	STATUS, C
	movlw	0x1D		; polinomio x^8 + x^4 + x^3 + x^2 + 1
	btfsc	STATUS, C
	xorwf	azar, f
	btfss	GPIO, GP3
	goto	tira
	movf	azar, w
	andlw	7
	movwf	cara
	movlw	6
	subwf	cara, w
	bc	tira			; 6 y 7 no valen
	movf	cara, w
	call	puntos
	movwf	GPIO
	goto	tira

; los puntos del dado en GP0, GP1, GP2, GP4, GP5
puntos:	addwf	PCL, f
	retlw	b'000100'	; 1
	retlw	b'100001'	; 2
	retlw	b'100101'	; 3
	retlw	b'110011'	; 4
	retlw	b'110111'	; 5
	retlw	b'110011' | b'000100' ^ b'000100' ; 6
	end
