; LOCAL: cada expansión tiene sus propias etiquetas.
	list	p=16c54
ESPERA	macro	n
	local	vuelta, fin
	movlw	n
	movwf	0x10
vuelta	decfsz	0x10, f
	goto	vuelta
	goto	fin
fin
	endm
	org	0
	ESPERA	1
	ESPERA	2
	ESPERA	3
	end
