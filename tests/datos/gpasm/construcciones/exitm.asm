; EXITM termina la expansión antes de ENDM.
	list	p=16c54
PONE	macro	n
	movlw	n
	if	n == 0
	exitm
	endif
	movwf	0x10
	endm
	org	0
	PONE	5
	PONE	0
	PONE	7
	end
