; ORG con números, expresiones y símbolos, y una etiqueta en la línea del
; ORG, que toma la dirección nueva.
	list	p=16c56
BASE	equ	0x100
	org	0x10
	nop
	org	BASE
	nop
aqui	org	BASE + 0x80
	goto	aqui
	org	.512
	nop
	org	$ + 4
	nop
	org	0x3FF
	goto	0x10
	end
