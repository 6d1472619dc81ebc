; El fichero de dispositivo de la familia: registros, bits y configuración.
	list	p=16c57
	#include <p16c5x.inc>
	__config _HS_OSC & _WDT_ON & _CP_OFF
	movf	INDF, w
	movwf	TMR0
	incf	PCL, f
	bsf	STATUS, PA1
	bcf	STATUS, PA2
	btfsc	STATUS, Z
	btfss	STATUS, DC
	bsf	STATUS, C
	movwf	FSR
	clrf	PORTA
	clrf	PORTB
	clrf	PORTC
	movlw	(1 << T0CS) | (1 << T0SE) | (1 << PSA) | (1 << PS2) | (1 << PS1) | (1 << PS0)
	option
	btfss	STATUS, NOT_TO
	btfss	STATUS, NOT_PD
	addwf	PORTC, F
	addwf	PORTC, W
	end
