; __CONFIG del 16C58B, que protege el código con todos los bits libres.
	list	p=16c58b
	#include <p16c58b.inc>
	__config _CP_ON & _LP_OSC & _WDT_OFF
	nop
	end
