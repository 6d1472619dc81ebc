; Las instrucciones especiales en el 12C508, sin fichero de dispositivo.
	list	p=12c508
	org	0
	SETC
	SKPNC
	BNZ	0x1F0
	MOVFW	0x07
	TSTF	0x1F
	NEGF	0x08, 0
	END
