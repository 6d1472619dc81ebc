; Ficheros propios incluidos, con ruta relativa al que los incluye, de las
; tres formas.
	list	p=16c54
	include	<p16c54.inc>
	include	propio/definiciones.inc
	org	0
	goto	principal
	#include "propio/rutinas.inc"
principal
	call	enciende
	call	apaga
	movwf	temporal
	goto	principal
	end
