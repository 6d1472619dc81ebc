; BANKISEL no genera nada en este núcleo, en ningún modelo.
	list	p=16c58a
	bankisel 0x70
	nop
	bankisel 0x10
	end
