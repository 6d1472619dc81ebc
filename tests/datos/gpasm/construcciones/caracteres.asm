; Formas de gpasm: caracteres, RETURN, nombres con ? y con letras
; por encima de 127, __FUSES.
	list	p=12c508
	#include <p12c508.inc>
	__FUSES	_MCLRE_OFF & _WDT_ON & _IntRC_OSC
	movlw	'A'
	retlw	"c"
	addwf	cuenta?, f
	iorlw	"a" + 1
	return
éxito?	nop
	goto	éxito?
ÉXITO	goto	ÉXITO
cuenta?	equ	0x10
	end
