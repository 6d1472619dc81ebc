; LIST con procesador, base y otras opciones que no cambian las palabras.
	list	p=PIC16C56, r=DEC, f=inhx8m, c=132, n=0, st=off, mm=on
	movlw	10		; decimal por R=DEC
	list
	nolist
	movlw	0x10
	list	r=hex
	movlw	10
	end
