; IF, ELSE y ENDIF anidados, también con #if.
	list	p=16c54
MODO	equ	2
	if	MODO == 1
	movlw	1
	else
	if	MODO == 2
	movlw	2
	if	0
	movlw	0xEE
	endif
	else
	movlw	3
	endif
	endif
	if	MODO
	nop
	endif
	#if	MODO > 5
	movlw	0x66
	#else
	movlw	0x55
	#endif
	if	0
	no_es_una_instruccion 5
	endif
	end
