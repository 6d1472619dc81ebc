; Biblioteca de retardos con macros, para un reloj de 4 MHz.
	list	p=16c54
	#include <p16c54.inc>
	__config _XT_OSC & _WDT_OFF & _CP_OFF

	cblock	0x0A
	r1, r2, r3
	endc

; Retardo de n ms (n de 1 a 255)
RETARDO_MS	macro	n
	local	otra
	movlw	n
	movwf	r2
otra	call	un_ms
	decfsz	r2, f
	goto	otra
	endm

; Retardo de n segundos: n veces 4 x 250 ms
RETARDO_S	macro	n
	local	seg
	movlw	n
	movwf	r3
seg	RETARDO_MS .250
	RETARDO_MS .250
	RETARDO_MS .250
	RETARDO_MS .250
	decfsz	r3, f
	goto	seg
	endm

	org	0
	goto	main

un_ms	movlw	.199		; 199 x 5 us + 5 us
	movwf	r1
um	nop
	nop
	decfsz	r1, f
	goto	um
	retlw	0

main	movlw	0
	tris	PORTB
luz	comf	PORTB, f
	RETARDO_S 1
	RETARDO_MS .100
	goto	luz

	org	0x1ff
	goto	main
	end
