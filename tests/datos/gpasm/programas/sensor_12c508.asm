; Mide la carga de un condensador en GP4 (sensor RC): descarga, cuenta
; hasta que la entrada sube y compara con un umbral.
	list	p=12c508
	include	"p12c508.inc"
	__config _IntRC_OSC & _WDT_OFF & _CP_OFF & _MCLRE_ON

	cblock	0x07
	cuenta
	umbral
	endc

SENSOR	equ	4
ALARMA	equ	0

	org	0
	movwf	OSCCAL
	movlw	0x80
	movwf	umbral
mide:	bcf	GPIO, SENSOR
	movlw	b'101110'	; GP4 salida: descarga
	tris	GPIO
	clrf	cuenta
	decfsz	cuenta, f
	goto	$-1
	movlw	b'111110'	; GP4 entrada: carga
	tris	GPIO
carga:	incf	cuenta, f
	skpnz
	goto	fuera
	btfss	GPIO, SENSOR
	goto	carga
fuera:	movfw	cuenta
	subwf	umbral, w
	bc	bajo
	bsf	GPIO, ALARMA
	goto	mide
bajo:	bcf	GPIO, ALARMA
	tstf	cuenta
	goto	mide
	end
