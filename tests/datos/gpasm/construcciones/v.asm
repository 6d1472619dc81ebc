; #v(): el valor de una expresión en el nombre de un símbolo.
	list	p=16c54
n = 0
	while	n < 3
reg#v(n)	equ	0x10 + n
etiq#v(n * 2)_fin	nop
n = n + 1
	endw
	movwf	reg0
	movwf	reg1
	movwf	reg2
	goto	etiq0_fin
	goto	etiq2_fin
	goto	etiq4_fin
	end
