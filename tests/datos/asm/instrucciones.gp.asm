; Every instruction of the set, with numeric operands.
	processor 16c54
	radix hex
	nop
	option
	sleep
	clrwdt
	tris 5
	tris 6
	tris 7
	movwf 0
	movwf 1F
	clrw
	clrf 0
	clrf 1F
	subwf 0C,0
	subwf 0C,1
	decf 0D,W
	decf 0D
	iorwf 10,0
	iorwf 11,1
	andwf 1F,w
	andwf 0,1
	xorwf 5,0
	xorwf 6
	addwf 7,0
	addwf 8,1
	movf 9,0
	movf 0A,1
	comf 0B,0
	comf 0C,1
	incf 0D,0
	incf 0E,1
	decfsz 0F,0
	decfsz 10,1
	rrf 11,0
	rrf 12,1
	rlf 13,0
	rlf 14,1
	swapf 15,0
	swapf 16,1
	incfsz 17,0
	incfsz 18,1
	bcf 0,0
	bcf 1F,7
	bsf 3,5
	bsf 6,1
	btfsc 3,2
	btfsc 1A,6
	btfss 3,0
	btfss 1B,3
	retlw 0
	retlw 0FF
	call 0
	call 0FF
	goto 0
	goto 1FF
	movlw 0
	movlw 0A5
	iorlw 1
	iorlw 80
	andlw 0F
	andlw 0F0
	xorlw 55
	xorlw 0AA
	end
