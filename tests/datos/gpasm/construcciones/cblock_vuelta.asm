; Un CBLOCK que pasa de 0x7FFFFFFF da la vuelta, como en gpasm.
	list	p=16c54
	cblock	0x7FFFFFFF
	uno
	dos, tres:2
	cuatro
	endc
	movlw	dos
	movlw	tres
	movlw	cuatro
	end
