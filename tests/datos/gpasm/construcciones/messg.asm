; MESSG y ERROR: ERROR detiene gpasm, aquí solo en una rama que no se
; ensambla.
	list	p=16c54
	messg	"Se está ensamblando el programa"
	MESSG	"Otro mensaje"
	if	0
	error	"Esto no debe pasar"
	endif
	nop
	end
