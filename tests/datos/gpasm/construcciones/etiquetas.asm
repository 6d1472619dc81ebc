; Etiquetas en la primera columna, con y sin dos puntos, solas en su línea
; y con caracteres de gpasm (punto, interrogación, subrayado).
	list	p=16c54
	org	0
primera	nop
segunda:	nop
tercera:nop
sola
	nop
sola2:
_con_subrayado	nop
con.punto	nop
con?interrogacion	nop
MOVLW	5		; una instrucción en la primera columna no es etiqueta
	goto	primera
	goto	segunda
	goto	tercera
	goto	sola
	goto	sola2
	goto	_con_subrayado
	goto	con.punto
	goto	con?interrogacion
fin	goto	fin
	end
