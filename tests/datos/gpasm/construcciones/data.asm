; DATA, DW y DB: números de una palabra, cadenas de dos caracteres por
; palabra, bytes de dos en dos.
	list	p=16c54
	org	0
	data	0x123, 0x456
	dw	0xFFFF
	dw	0x0C05, .3072
	data	"AB", "C"
	data	0x102, "\x80b"
	db	0x02, 0xFF, 0x0C
	db	"\x01A"
	dw	0x900 | tabla
tabla	retlw	0
	end
