; SET: variables del ensamblador que cambian de valor.
	list	p=16c54
n	set	1
	movlw	n
n	set	n * 2
	movlw	n
n	set	n + 5
	movlw	n
unavez	set	0x0C		; asignada una sola vez: una constante más
	movwf	unavez
	end
