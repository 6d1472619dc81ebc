; PAGESEL en el 16C56: PA0 según el bit 9 de la dirección.
	list	p=16c56
	#include <p16c56.inc>
	org	0
	pagesel	lejos
	goto	lejos
	pagesel	cerca
	goto	cerca
cerca	pagesel	$
	goto	cerca
	org	0x234
lejos	pagesel	0
	goto	0
	end
