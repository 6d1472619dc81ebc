; Convierte el valor de GP0..GP2 en un código Gray y lo devuelve por
; GP4/GP5; la tabla está al principio de la memoria, como exige el CALL.
	list p=12c508
	#include <p12c508.inc>
	__config _IntRC_OSC & _WDT_OFF & _CP_OFF & _MCLRE_OFF

entrada equ 0x10

	org 0
	movwf OSCCAL
	goto principal

gray	addwf PCL, f
	retlw b'000'
	retlw b'001'
	retlw b'011'
	retlw b'010'
	retlw b'110'
	retlw b'111'
	retlw b'101'
	retlw b'100'

principal
	movlw b'001111'
	tris GPIO
	movlw b'11000000'
	option
repite	movf GPIO, w
	andlw 0x07
	movwf entrada
	call gray
	movwf entrada
	swapf entrada, w
	andlw 0x30
	movwf GPIO
	goto repite
	end
