; Cuenta las pulsaciones de un botón en RA0 y las muestra en el puerto B.
; El botón lleva resistencia de pull-up: pulsado vale 0.
		processor	16c54
		include		<p16c54.inc>
		__config	_RC_OSC & _WDT_OFF

		cblock	0x08
		    pulsos
		    rebote
		    relleno
		endc

		org	0
Reset		movlw	0x0F
		tris	PORTA		; puerto A todo entradas
		clrw
		tris	PORTB		; puerto B todo salidas
		clrf	pulsos
Muestra		movf	pulsos,w
		movwf	PORTB
EsperaPulsar	btfsc	PORTA,0
		goto	EsperaPulsar
		call	Antirrebote
		btfsc	PORTA,0
		goto	EsperaPulsar
		incf	pulsos,f
EsperaSoltar	btfss	PORTA,0
		goto	EsperaSoltar
		call	Antirrebote
		goto	Muestra

; unos 20 ms a 4 MHz
Antirrebote	movlw	.26
		movwf	rebote
Rb1		movlw	.255
		movwf	relleno
Rb2		decfsz	relleno,f	; 255 vueltas de 3 us
		goto	Rb2
		decfsz	rebote,f
		goto	Rb1
		retlw	0

		org	0x1ff
		goto	Reset
		end
