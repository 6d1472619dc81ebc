; __IDLOCS: las cuatro posiciones de identificación, tras la última
; dirección de programa.
	list	p=16c56
	__idlocs 0xCAFE
	nop
	end
