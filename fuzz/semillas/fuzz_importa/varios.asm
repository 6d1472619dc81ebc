	list p=12c509
	include "a.inc"
v#v(1) equ 5
	cblock 0x30
	a, b:2
	endc
	banksel b
	lgoto $
