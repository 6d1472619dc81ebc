; CONSTANT, una o varias en la misma línea.
	list	p=16c54
	constant	ANCHO = 8
	constant	ALTO = 4, AREA = ANCHO * ALTO
	constant	MAXIMO=0xF0
	movlw	ANCHO
	movlw	ALTO
	movlw	AREA
	movlw	MAXIMO
	end
