; DT: un RETLW por cada carácter o valor.
	list	p=16c54
	org	0
cadena	dt	"Hola"
	dt	"a\tb\n", 0
	dt	1, 2, 3 + 4, 'x'
	dt	"coma, dentro", ";"
	dt	0x1FF			; se queda el byte bajo
	dt	cadena, fin - cadena
fin	dt	"\""
	end
