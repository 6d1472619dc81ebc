; CBLOCK con nombres sueltos y en lista, tamaños, y un bloque que sigue
; donde acabó el anterior.
	list	p=16c57
	cblock	0x08
	primero
	segundo, tercero
	tabla:4
	cuarto
	vacio:0, quinto
	endc
	cblock
	sexto
	endc
	cblock	0x10 + 0x20
	en_banco1 : 2, otro
	endc
	movwf	primero
	movwf	segundo
	movwf	tercero
	movwf	tabla
	movwf	tabla + 3
	movwf	cuarto
	movwf	vacio
	movwf	quinto
	movwf	sexto
	movwf	en_banco1
	movwf	otro
	end
