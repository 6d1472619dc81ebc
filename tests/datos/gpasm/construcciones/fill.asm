; FILL con una palabra o con una instrucción entre paréntesis.
	list	p=16c54
	org	0
	fill	0x0A5, 3
	fill	(nop), 2
	fill	(movlw 0x55), 2
	fill	(goto $), 3
	fill	(bsf 6, 1), 1
	end
