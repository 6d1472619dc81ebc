; Recepción serie a 2400 baudios por RA2 y eco por RA3, con macros de
; espera calculadas a partir de la frecuencia.
	list	p=16c58b, r=dec
	#include <p16c58b.inc>
	__config _XT_OSC & _WDT_OFF & _CP_OFF

FRECUENCIA	equ	4000000
BAUDIOS		equ	2400
CICLOS_BIT	equ	FRECUENCIA / 4 / BAUDIOS	; 416
RX		equ	2
TX		equ	3

	cblock	0x08
	dato, bits, e1, e2
	endc

ESPERA	macro	ciclos
	local	bucle
	movlw	(ciclos - 4) / 3 & 0xFF
	movwf	e1
bucle	decfsz	e1, f
	goto	bucle
	endm

	org	0
	goto	inicio

recibe:	btfsc	PORTA, RX	; espera el bit de arranque
	goto	recibe
	ESPERA	CICLOS_BIT / 2
	movlw	8
	movwf	bits
r_bit:	ESPERA	CICLOS_BIT / 2
	ESPERA	CICLOS_BIT / 2
	bcf	STATUS, C
	btfsc	PORTA, RX
	bsf	STATUS, C
	rrf	dato, f
	decfsz	bits, f
	goto	r_bit
	retlw	0

envia:	bcf	PORTA, TX
	ESPERA	CICLOS_BIT / 2
	ESPERA	CICLOS_BIT / 2
	movlw	8
	movwf	bits
e_bit:	rrf	dato, f
	skpc
	bcf	PORTA, TX
	skpnc
	bsf	PORTA, TX
	ESPERA	CICLOS_BIT / 2
	ESPERA	CICLOS_BIT / 2
	decfsz	bits, f
	goto	e_bit
	bsf	PORTA, TX
	ESPERA	CICLOS_BIT
	retlw	0

inicio:	movlw	1 << RX
	tris	PORTA
	bsf	PORTA, TX
eco:	call	recibe
	call	envia
	goto	eco

	org	0x7ff
	goto	inicio
	end
