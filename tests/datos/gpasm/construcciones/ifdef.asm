; IFDEF e IFNDEF con símbolos, con #define y con el nombre del procesador.
	list	p=12c509
SIMBOLO	equ	1
#define	MARCA
	ifdef	SIMBOLO
	movlw	1
	endif
	ifdef	simbolo		; otro nombre: las mayúsculas cuentan
	movlw	2
	endif
	ifndef	NO_EXISTE
	movlw	3
	endif
	ifdef	MARCA
	movlw	4
	else
	movlw	5
	endif
	ifdef	__12C509
	movlw	6
	endif
	ifdef	__16C54
	movlw	7
	endif
	#ifdef	MARCA
	movlw	8
	#endif
	#ifndef	MARCA
	movlw	9
	#endif
	end
