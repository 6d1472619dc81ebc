; RADIX cambia la base de los números sin prefijo ni sufijo.
	list	p=16c54
	movlw	17		; hexadecimal por omisión
	radix	dec
	movlw	17
	movlw	101b		; sufijos b y d fuera de la base hexadecimal
	movlw	99d
	radix	oct
	movlw	17
	radix	hex
	movlw	17
	movlw	101b		; en hexadecimal, b es una cifra: 0x101B
	radix	decimal
	movlw	255
	radix	octal
	movlw	377
	radix	hexadecimal
	movlw	0FFh
	end
