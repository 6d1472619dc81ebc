; BANKSEL en el 16C57: los bits 5 y 6 de FSR, según el banco del registro.
	list	p=16c57
	#include <p16c57.inc>
	banksel	0x08
	banksel	0x30
	banksel	0x5F
	banksel	0x70
	banksel	FSR
	end
