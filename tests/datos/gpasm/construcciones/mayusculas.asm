; Los símbolos de gpasm distinguen mayúsculas; los de Picaro no: los que
; coinciden se renombran.
	list	p=16c54
	#include <p16c54.inc>
Status	equ	0x10		; no es STATUS
status	equ	0x11
w	equ	0x12		; un nombre que Picaro lee como destino
	org	0
Loop	nop
LOOP	nop
loop	goto	Loop
	goto	LOOP
	goto	loop
	movwf	Status
	movwf	status
	movwf	STATUS
	movwf	w
	movf	Status, W
	MOVLW	1
	MovWF	Status
	end
