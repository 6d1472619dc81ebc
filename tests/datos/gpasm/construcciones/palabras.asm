; Palabras que ninguna instrucción da: DW, DATA, FILL y TRIS 1 las
; escriben igual, también con etiqueta.
	list	p=16c57
	org	0
inicio	dw	0x001, 0x008
	data	0x01F, 0x041, 0x05F
tabla	dw	0x00F
	fill	0x010, 3
	tris	1
	dw	0xFFFF
	goto	inicio
	goto	tabla
	end
