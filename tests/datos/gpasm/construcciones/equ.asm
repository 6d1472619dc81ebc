; EQU con números, expresiones y otros símbolos; la misma constante dos
; veces con el mismo valor.
	list	p=16c54
UNO	equ	1
DOS	equ	UNO + 1
TRES:	equ	3
CUATRO	EQU	DOS * DOS
GRANDE	equ	0x12345
NEGATIVO	equ	-2
OTRO	equ	UNO
UNO	equ	1
	movlw	UNO
	movlw	DOS
	movlw	TRES
	movlw	CUATRO
	movlw	GRANDE
	movlw	NEGATIVO
	movlw	OTRO
	addwf	CUATRO, UNO
	bsf	TRES, CUATRO
	end
