; LCALL y LGOTO en el 16C57: los bits de página y el CALL o el GOTO.
	list	p=16c57
	#include <p16c57.inc>
	org	0
	lcall	r0
	lcall	r1
	lcall	r2
	lcall	r3
	lgoto	final
r0	retlw	0
	org	0x280
r1	retlw	1
	org	0x4C0
r2	retlw	2
	org	0x6FF
r3	retlw	3
final	lgoto	r0
	end
