; Si el programa se cuelga, el watchdog lo reinicia; GP5 cuenta los
; reinicios por watchdog.
	list	p=12c509
	#include <p12c509.inc>
	__config _IntRC_OSC & _WDT_ON & _CP_OFF & _MCLRE_OFF

	cblock	0x07
	reinicios, trabajo
	endc

	org	0
	movwf	OSCCAL
	btfsc	STATUS, NOT_TO
	clrf	reinicios		; encendido normal
	btfss	STATUS, NOT_TO
	incf	reinicios, f		; reset por watchdog
	movlw	b'011111'
	tris	GPIO
	movlw	b'11001110'		; watchdog con preescala 1:64
	option
	movf	reinicios, w
	movwf	GPIO
tarea:	clrwdt
	incfsz	trabajo, f
	goto	tarea
	goto	$			; aquí se cuelga y el watchdog actúa
	end
