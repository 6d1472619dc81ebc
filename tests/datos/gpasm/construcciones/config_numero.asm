; __CONFIG con un número, y en minúsculas.
	list	p=16c55
	__config 0xFFA
	goto	0
	end
