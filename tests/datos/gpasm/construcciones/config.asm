; __CONFIG: la palabra de configuración, que no es memoria de programa.
	list	p=12c508
	#include <p12c508.inc>
	__CONFIG _MCLRE_OFF & _CP_ON & _WDT_ON & _ExtRC_OSC
	nop
	end
