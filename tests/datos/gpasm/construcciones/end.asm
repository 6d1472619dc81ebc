; Lo que sigue a END no se ensambla.
	list	p=12c508
	nop
	end
	esto no es nada
	movlw	no_definido
