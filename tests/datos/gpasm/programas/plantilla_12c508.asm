;**********************************************************************
;   Plantilla de un programa para el 12C508                          *
;**********************************************************************
;    Archivos necesarios:  P12C508.INC                               *
;**********************************************************************

	list      p=12C508            ; directiva del procesador
	#include <p12C508.inc>        ; definiciones del procesador

	__CONFIG   _CP_OFF & _WDT_ON & _MCLRE_ON & _IntRC_OSC

; '__CONFIG' guarda la palabra de configuración en el fichero .asm.

;***** DEFINICIÓN DE VARIABLES
temp        EQU     0x07        ; una variable de ejemplo

;**********************************************************************
		ORG     0x1FF             ; vector de reset
; El valor de calibración del oscilador interno lo pone Microchip en la
; dirección 0x1FF como un movlw k.

		ORG     0x000             ; aquí empieza el código
		movwf   OSCCAL            ; copia la calibración de fábrica

start	
		nop                       ; código de ejemplo
		movlw   0xFF              ; código de ejemplo
		movwf   temp              ; código de ejemplo

; aquí va el resto del código

		END                       ; fin del programa
