; WHILE y ENDW, también anidados.
	list	p=16c54
i	set	0
	while	i < 4
	movlw	i
j	set	0
	while	j < i
	nop
j	set	j + 1
	endw
i	set	i + 1
	endw
	while	0
	movlw	0xFF
	endw
	end
