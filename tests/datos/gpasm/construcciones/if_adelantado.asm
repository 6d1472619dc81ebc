; IF sobre un nombre que se define más abajo: en la primera pasada es falso,
; y en la segunda, con su valor.
	list	p=16c57
	if	n == 0
	nop
	endif
lab	nop
n	equ	3
	goto	lab
	end
