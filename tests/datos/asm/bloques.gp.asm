; Code in blocks placed by ORG, an ORG to a symbol and the reset vector.
	processor 16c57
	radix hex
VECTOR	equ 7FF
TABLAS	equ 100
	org 0
arranque: movlw 0
	goto bucle
	org 10
bucle:	call subr
	goto bucle
	org 0F0
subr:	retlw 1
	org TABLAS
	retlw 41
	retlw 42
fin:
	org 200
	clrw
	goto fin
	sleep
	org VECTOR
	goto arranque
	end
