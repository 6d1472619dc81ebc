; LCALL y LGOTO en el 16C54: sin bits de página, solo el CALL o el GOTO.
	list	p=16c54
	org	0
	lcall	sub
	lgoto	0x1FE
sub	retlw	0
	end
