;**********************************************************************
;   Plantilla de un programa para el 16C54A                          *
;**********************************************************************

	LIST   P=16C54A               ; directiva del procesador
	#include <P16C54A.INC>        ; definiciones del procesador

	__CONFIG   _CP_OFF & _WDT_ON & _RC_OSC

;***** DEFINICIÓN DE VARIABLES
temp        EQU     H'08'       ; una variable de ejemplo

;**********************************************************************
	ORG     0x1FF             ; vector de reset
	goto    start             ; salta al principio del programa

	ORG     0x000

start
	nop                       ; código de ejemplo
	bcf     STATUS, PA0       ; el 16C54A nombra los bits de página
	movlw   0xFF              ; código de ejemplo
	movwf   temp              ; código de ejemplo

; aquí va el resto del código

	END                       ; fin del programa
