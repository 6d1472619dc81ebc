; PAGESEL en el 16C57: PA0 y PA1 según los bits 9 y 10 de la dirección.
	list	p=16c57
	org	0
	pagesel	0x000
	pagesel	0x200
	pagesel	0x400
	pagesel	0x600
	pagesel	p3 + 1
	nop
	org	0x6F0
p3	nop
	end
