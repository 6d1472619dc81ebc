; HIGH, LOW, UPPER y $, la dirección de la palabra que se forma.
	list	p=16c57
VALOR	equ	0x123456
	org	0x105
	movlw	HIGH VALOR
	movlw	LOW VALOR
	movlw	UPPER VALOR
	movlw	high (VALOR >> 4)
	movlw	LOW VALOR + 1
	movlw	low $
	movlw	high $
	goto	$
	goto	$ - 1
	goto	$ + 2
	nop
	nop
	movlw	LOW tabla
	movlw	HIGH tabla
tabla	retlw	$ & 0xFF
	end
