; Inicia un display LCD de 4 bits: datos en RB4..RB7, RS en RC0, E en RC1.
	list	p=16c57
	#include <p16c57.inc>
	__config _XT_OSC & _WDT_OFF & _CP_OFF

#define	RS	PORTC, 0
#define	E	PORTC, 1
	cblock	0x08
	lcd_dato, lcd_t1, lcd_t2, n
	endc

PULSO	macro
	bsf	E
	nop
	bcf	E
	endm

MANDA	macro	valor, es_dato
	movlw	valor
	if	es_dato
	call	lcd_car
	else
	call	lcd_orden
	endif
	endm

	org	0
	goto	inicio

lcd_orden:
	bcf	RS
	goto	lcd_envia
lcd_car:
	bsf	RS
lcd_envia:
	movwf	lcd_dato
	movf	lcd_dato, w
	andlw	0xF0
	movwf	PORTB
	PULSO
	swapf	lcd_dato, w
	andlw	0xF0
	movwf	PORTB
	PULSO
	; unos 2 ms
	movlw	3
	movwf	lcd_t1
e1:	clrf	lcd_t2
e2:	decfsz	lcd_t2, f
	goto	e2
	decfsz	lcd_t1, f
	goto	e1
	retlw	0

texto:	addwf	PCL, f
	dt	"Picaro", 0

inicio:	clrw
	tris	PORTB
	tris	PORTC
	MANDA	0x28, 0		; 4 bits, 2 líneas
	MANDA	0x0C, 0		; display encendido
	MANDA	0x01, 0		; borra
	MANDA	'>', 1
	clrf	n
letra:	movf	n, w
	call	texto
	iorlw	0
	skpnz
	goto	$
	call	lcd_car
	incf	n, f
	goto	letra

	org	0x7ff
	goto	inicio
	end
