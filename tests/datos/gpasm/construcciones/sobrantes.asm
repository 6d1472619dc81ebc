; gpasm solo avisa de los operandos de una instrucción que no los lleva, y
; no los tiene en cuenta.
	list	p=16c54
	nop	5
	clrw	1
	sleep	0
	option	0x12
	end
