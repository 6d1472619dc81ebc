; Tabla de mensajes para un display: cada mensaje empieza en una dirección
; que se calcula con etiquetas y se lee con RETLW.
	list	p=16c56
	include	<p16c56.inc>
	__config _XT_OSC & _WDT_OFF

	cblock	0x08
	puntero, caracter
	endc

	org	0
	goto	inicio

mensajes:
	movf	puntero, w
	addwf	PCL, f
m_hola	dt	"HOLA", 0
m_adios	dt	"ADIOS", 0
m_error	dt	"ERR ", '0' + 7, 0

inicio:	clrw
	tris	PORTB
	movlw	m_adios - m_hola
	movwf	puntero
leer:	call	mensajes
	movwf	caracter
	movf	caracter, f
	btfsc	STATUS, Z
	goto	inicio
	movwf	PORTB
	incf	puntero, f
	goto	leer

	org	0x3ff
	goto	inicio
	end
