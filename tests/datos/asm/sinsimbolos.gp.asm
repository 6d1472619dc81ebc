; No label at all: numbers may then begin with a letter.
	processor 16c54
	MOVLW 0xFF	;  note: a colon in a comment
	movwf 0x1f
	Bsf 0x1F,7
	XORLW 0xaa
	ANDLW 0xF0
	CALL 0xEE
	GOTO 0x1A0
	DECFSZ 0x1f,w
	ORG 0x1A0
	GOTO 0
	ORG 0x1FF
	GOTO 0x000
	end
