; BANKSEL en el 12C509: solo el bit 5 de FSR.
	list	p=12c509
	include	<p12c509.inc>
	cblock	0x30
	alto
	endc
	banksel	alto
	movwf	alto
	banksel	GPIO
	movwf	GPIO
	end
