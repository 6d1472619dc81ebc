; División de 16 entre 8 bits por restas sucesivas y desplazamiento.
	list	p=16c57
	#include <p16c57.inc>
	__config _RC_OSC & _WDT_OFF & _CP_OFF

	cblock	0x08
	dividendo:2		; dividendo_h en 0x08, _l en 0x09
	divisor
	cociente:2
	resto
	vueltas
	endc

	org	0
	goto	inicio

divide:	clrf	cociente
	clrf	cociente+1
	clrf	resto
	movlw	.16
	movwf	vueltas
d_bit:	bcf	STATUS, C
	rlf	dividendo+1, f
	rlf	dividendo, f
	rlf	resto, f
	rlf	cociente+1, f
	rlf	cociente, f
	movf	divisor, w
	subwf	resto, w
	btfss	STATUS, C
	goto	d_sig
	movwf	resto
	bsf	cociente+1, 0
d_sig:	decfsz	vueltas, f
	goto	d_bit
	retlw	0

inicio:	movlw	HIGH .50000
	movwf	dividendo
	movlw	LOW .50000
	movwf	dividendo+1
	movlw	.7
	movwf	divisor
	call	divide
	sleep

	org	0x7ff
	goto	inicio
	end
