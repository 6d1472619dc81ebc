; VARIABLE, con y sin valor inicial.
	list	p=16c54
	variable	a = 3, b
	variable	c
	movlw	a
	movlw	b
c = a + 4
	movlw	c
a = a * 2
	movlw	a
	end
