; BANKSEL, PAGESEL y BANKISEL no generan nada en un modelo de un banco y
; una página; una etiqueta en su línea sigue teniendo su dirección.
	list	p=16c54
	nop
aqui	banksel	0x10
	pagesel	0x100
	bankisel 0x10
	goto	aqui
	end
