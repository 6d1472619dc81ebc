; LCALL y LGOTO en el 12C509 (PA0) y en el 12C508 no hay página que
; cambiar.
	list	p=12c509
	org	0
	lcall	arriba
	lgoto	arriba
	org	0x3F0
arriba	lgoto	0
	end
