; Lectura de un teclado de 4x4: filas en RB0..RB3 (salidas), columnas en
; RC0..RC3 (entradas con pull-up). La tecla pulsada sale en RA0..RA3.
		LIST	P=16C55
		#include "P16C55.INC"
		__CONFIG	_CP_OFF & _WDT_OFF & _XT_OSC

fila		EQU	0x08
columna		EQU	0x09
tecla		EQU	0x0A
mascara		EQU	0x0B

		ORG	0x00
		MOVLW	0x00
		TRIS	PORTA
		MOVLW	0xF0
		TRIS	PORTB
		MOVLW	0xFF
		TRIS	PORTC
explora		CLRF	fila
		MOVLW	B'11111110'
		MOVWF	mascara
otra_fila	MOVF	mascara,W
		MOVWF	PORTB
		MOVF	PORTC,W
		ANDLW	0x0F
		XORLW	0x0F
		BTFSS	STATUS,Z
		GOTO	pulsada
		RLF	mascara,F
		BSF	mascara,0
		INCF	fila,F
		BTFSS	fila,2		; cuatro filas
		GOTO	otra_fila
		GOTO	explora

pulsada		MOVWF	columna
		CLRF	tecla
		BCF	STATUS,C
		RLF	fila,F
		RLF	fila,W		; fila x 4
		MOVWF	tecla
cuenta_col	RRF	columna,F
		BTFSC	STATUS,C
		GOTO	fin_col
		INCF	tecla,F
		GOTO	cuenta_col
fin_col		MOVF	tecla,W
		MOVWF	PORTA
		GOTO	explora

		ORG	0x1FF
		GOTO	0x000
		END
