; Semáforo de peatones: verde para coches hasta que se pulsa GP3; luego
; ámbar, rojo y verde para peatones. Tiempos con el Timer 0.
	list	p=12c509
	#include <p12c509.inc>
	__config _IntRC_OSC & _WDT_OFF & _CP_OFF & _MCLRE_OFF

COCHE_V	equ	GP0
COCHE_A	equ	GP1
COCHE_R	equ	GP2
PEATON	equ	GP4
PULSA	equ	GP3
	cblock	0x07
	tics
	segundos
	endc

LUZ	macro	bits, tiempo
	movlw	bits
	movwf	GPIO
	movlw	tiempo
	call	espera_s
	endm

	org	0
	movwf	OSCCAL
	movlw	b'11010111'		; TMR0 con preescala 1:256
	option
	movlw	1 << PULSA
	tris	GPIO
reposo:	movlw	1 << COCHE_V
	movwf	GPIO
	btfsc	GPIO, PULSA
	goto	reposo
	LUZ	1 << COCHE_A, 3
	LUZ	(1 << COCHE_R) | (1 << PEATON), .10
	goto	reposo

; W segundos: 15 desbordes de 65 ms por segundo
espera_s:
	movwf	segundos
es1:	movlw	.15
	movwf	tics
es2:	clrf	TMR0
es3:	movf	TMR0, w
	xorlw	0xFF
	skpz
	goto	es3
	decfsz	tics, f
	goto	es2
	decfsz	segundos, f
	goto	es1
	retlw	0
	end
