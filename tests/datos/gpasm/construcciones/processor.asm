; PROCESSOR con el nombre con prefijo P; LIST P= del mismo modelo después.
	processor p16c58b
	list	p=16C58B
	org	0x7FE
	goto	0x7FF
	nop
	end
