; ERRORLEVEL cambia qué mensajes muestra gpasm, no las palabras.
	list	p=16c57
	errorlevel -302
	errorlevel -305, +302
	ERRORLEVEL 1
	movwf	0x30
	incf	0x10
	end
