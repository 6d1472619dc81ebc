; #define de textos y de funciones, sustituidos en cualquier campo, y
; #undefine.
	list	p=16c55
	#include <p16c55.inc>
#define	LED		PORTC, 3
#define	ENCIENDE	bsf LED
#define	DOBLE(x)	((x) * 2)
#define	NOMBRE		bucle
#define	VACIO
#define	Min		2
#define	MIN		3
	org	0
NOMBRE	ENCIENDE
	bcf	LED
	movlw	DOBLE(5)
	movlw	DOBLE(1 + 2)
	movlw	Min
	movlw	MIN
	nop	VACIO
	goto	bucle
#undefine	MIN
MIN	equ	7
	movlw	MIN
	end
