; La etiqueta de un FILL de una instrucción toma, en gpasm, la dirección de
; su última palabra; la de un FILL de un número, la de la primera.
	list	p=16c54
	nop
relleno	fill	(nop), 3
numero	fill	0x000, 2
	call	relleno
	call	numero
	goto	relleno
	end
