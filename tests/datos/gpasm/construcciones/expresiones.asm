; Operadores de las expresiones, su precedencia y la aritmética de 32 bits.
	list	p=16c54
	movlw	1 + 2 * 3
	movlw	(1 + 2) * 3
	movlw	7 - 2 - 1
	movlw	.100 / 7
	movlw	.100 % 7
	movlw	-7 / 2
	movlw	-7 % 2
	movlw	1 << 3
	movlw	0x80 >> 3
	movlw	-1 >> 4
	movlw	0xF0 & 0x3C
	movlw	0xF0 | 0x0F
	movlw	0xF0 ^ 0xFF
	movlw	~0x0F
	movlw	!0
	movlw	!5
	movlw	3 == 3
	movlw	3 != 3
	movlw	2 < 3
	movlw	2 > 3
	movlw	3 <= 3
	movlw	4 >= 5
	movlw	1 && 0
	movlw	0 || 2
	movlw	6 | 1 ^ 3	; & | ^ tienen la misma precedencia
	movlw	0xF0 | 0x0F & 0x33
	movlw	1 | 2 == 2	; == antes que |
	movlw	0 < 3 == 3	; == y < tienen la misma precedencia
	movlw	1 + 2 << 1	; + antes que <<
	movlw	1 < 2 << 1	; << antes que <
	movlw	0 && 0 | 1	; | antes que &&
	movlw	1 || 1 && 0	; && antes que ||
	movlw	-1
	movlw	-(-5)
	movlw	+5
	movlw	0x12345678 >> .24
	movlw	0x7FFFFFFF + 1 >> .24
	end
