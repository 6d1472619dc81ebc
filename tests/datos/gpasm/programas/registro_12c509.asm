; Controla un 74HC595 con tres hilos y muestra una barra que crece.
	list	p=12c509
	#include <p12c509.inc>
	__config _IntRC_OSC & _WDT_OFF & _CP_OFF & _MCLRE_OFF

SER	equ	0
SRCLK	equ	1
RCLK	equ	2
	cblock	0x07
	salida, n, barra
	endc

; Pulso en una línea del 595
PULSO	macro	linea
	bsf	GPIO, linea
	bcf	GPIO, linea
	endm

	org	0
	movwf	OSCCAL
	movlw	b'111000'
	tris	GPIO
	clrf	barra
crece:	setc
	rlf	barra, f
	movf	barra, w
	call	envia595
	movf	barra, w
	xorlw	0xFF
	skpnz
	clrf	barra
	goto	crece

envia595:
	movwf	salida
	movlw	8
	movwf	n
e_bit:	bcf	GPIO, SER
	rlf	salida, f
	skpnc
	bsf	GPIO, SER
	PULSO	SRCLK
	decfsz	n, f
	goto	e_bit
	PULSO	RCLK
	retlw	0
	end
