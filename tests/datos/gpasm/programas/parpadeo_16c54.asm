;**********************************************************************
;   Parpadeo de un LED en RB0 con un retardo de dos bucles anidados   *
;   Cristal de 4 MHz: cada ciclo de instrucción dura 1 us.            *
;**********************************************************************
	list      p=16C54           ; directiva del procesador
	#include <p16C54.inc>       ; nombres de los registros

	__CONFIG   _CP_OFF & _WDT_OFF & _XT_OSC

;***** variables
	cblock	0x07
		cuenta1			; contador del bucle interior
		cuenta2			; contador del bucle exterior
	endc

;**********************************************************************
	ORG     0x000
inicio
	movlw	b'11111110'	; RB0 salida, el resto entradas
	tris	PORTB
	clrf	PORTB

bucle
	bsf	PORTB, 0	; enciende el LED
	call	retardo
	bcf	PORTB, 0	; lo apaga
	call	retardo
	goto	bucle

; Unos 200 ms: 200 vueltas exteriores de 1 ms
retardo
	movlw	D'200'
	movwf	cuenta2
ret_ext	movlw	D'249'
	movwf	cuenta1
ret_int	nop
	decfsz	cuenta1, f
	goto	ret_int
	decfsz	cuenta2, f
	goto	ret_ext
	retlw	0

	ORG	0x1FF		; vector de reset
	goto	inicio

	END                       ; fin del programa
