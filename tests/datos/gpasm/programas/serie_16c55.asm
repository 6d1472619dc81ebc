; Envía un mensaje por una salida serie de 9600 baudios en RA0 (4 MHz).
; Un bit dura 104 ciclos.
	list	p=16c55
	include	<p16c55.inc>
	__config _XT_OSC & _WDT_OFF & _CP_OFF

TX	equ	0
	cblock	0x08
	car, nbits, espera, indice
	endc

	org	0
	goto	principal

; Mensaje terminado en cero
texto:	addwf	PCL, f
	dt	"Hola, mundo", 0x0D, 0x0A, 0

principal:
	movlw	b'1110'
	tris	PORTA
	bsf	PORTA, TX	; reposo en alto
	clrf	indice
sig:	movf	indice, w
	call	texto
	iorlw	0
	btfsc	STATUS, Z
	goto	principal
	call	envia
	incf	indice, f
	goto	sig

envia:	movwf	car
	bcf	PORTA, TX	; bit de arranque
	call	bit
	movlw	8
	movwf	nbits
datos:	rrf	car, f
	btfsc	STATUS, C
	bsf	PORTA, TX
	btfss	STATUS, C
	bcf	PORTA, TX
	call	bit
	decfsz	nbits, f
	goto	datos
	bsf	PORTA, TX	; bit de parada
	call	bit
	retlw	0

bit:	movlw	.32		; 32 x 3 + 8 ciclos
	movwf	espera
b1:	decfsz	espera, f
	goto	b1
	retlw	0

	org	0x1ff
	goto	principal
	end
