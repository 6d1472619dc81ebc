; RES en código absoluto: gpasm escribe palabras FFF.
	list	p=16c54
	org	0x10
	res	3
	nop
	end
