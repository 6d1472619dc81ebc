; Regula el brillo de un LED en GP2 con el pulsador de GP3: cada
; pulsación sube un octavo el ciclo de trabajo.
	list	p=12c508
	#include <p12c508.inc>
	__config _IntRC_OSC & _WDT_OFF & _CP_OFF & _MCLRE_OFF

	cblock	0x07
	nivel
	fase
	antes
	endc

LED	equ	GP2
BOTON	equ	GP3

	org	0
	movwf	OSCCAL
	movlw	~(1 << T0CS) & 0xFF
	option
	movlw	~(1 << LED) & 0x3F
	tris	GPIO
	movlw	.32
	movwf	nivel
	clrf	antes
ciclo:	incf	fase, f
	movf	nivel, w
	subwf	fase, w
	skpc
	bsf	GPIO, LED
	skpnc
	bcf	GPIO, LED
	movf	fase, f
	skpz
	goto	ciclo
	; una vez por periodo, el botón
	movf	GPIO, w
	andlw	1 << BOTON
	xorwf	antes, f
	btfss	antes, BOTON
	goto	sin_cambio
	movwf	antes
	btfsc	GPIO, BOTON
	goto	ciclo
	movlw	.32
	addwf	nivel, f
	goto	ciclo
sin_cambio:
	movwf	antes
	goto	ciclo
	end
