;	Una fuente con tabuladores entre todos los campos
	list	p=16c54	; con comentario
	#include	<p16c54.inc>
	org	0
	;	comentario sangrado con tabuladores
		
empieza	movlw	0x10	;	comentario	con	tabuladores
	movwf	PORTB
	goto	empieza
	end
