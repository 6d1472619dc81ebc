; "=" y las asignaciones compuestas.
	list	p=16c54
i = 5
	movlw	i
i += 3
	movlw	i
i -= 1
	movlw	i
i *= 2
	movlw	i
i /= 3
	movlw	i
i %= 3
	movlw	i
i <<= 4
	movlw	i
i >>= 1
	movlw	i
i |= 1
	movlw	i
i &= 0x0F
	movlw	i
i ^= 0xFF
	movlw	i
i++
	movlw	i
i--
i--
	movlw	i
fijo = 0x1A
	movlw	fijo
	end
