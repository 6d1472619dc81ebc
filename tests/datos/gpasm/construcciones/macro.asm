; MACRO y ENDM con parámetros, llamadas con etiqueta y sin ella, en la
; primera columna y macros que llaman a macros.
	list	p=16c54
CARGA	macro	registro, valor
	movlw	valor
	movwf	registro
	endm
DOBLE	macro	reg
	bcf	3, 0
	rlf	reg, f
	endm
CARGA_DOBLE	macro	r, v
	CARGA	r, v
	DOBLE	r
	endm
NADA	macro
	; solo un comentario
	endm
	org	0
inicio	CARGA	0x0C, 5
	CARGA	0x0D, (1 + 2) * 3
CARGA 0x0E, 0
	CARGA_DOBLE	0x0F, 0x21
	NADA
despues	NADA
	goto	inicio
	goto	despues
	end
