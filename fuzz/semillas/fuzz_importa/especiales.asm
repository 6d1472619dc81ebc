; Las instrucciones especiales de gpasm para el núcleo de 12 bits.
	list	p=16c57
	#include <p16c57.inc>
	org	0
	addcf	0x10, f
	adddcf	0x10, w
	b	destino
	bc	destino
	bdc	destino
	bnc	destino
	bndc	destino
	bnz	destino
	bz	destino
	clrc
	clrdc
	clrz
	setc
	setdc
	setz
	skpc
	skpdc
	skpnc
	skpndc
	skpnz
	skpz
	movfw	0x11
	negf	0x12, f
	negf	0x12, w
	negf	0x12
	subcf	0x13, f
	subdcf	0x13, w
	tstf	0x14
	addcf	0x10
destino	bz	$ + 2
	END
