; Register and bit names defined with EQU, labels and forward references.
	processor 16c57
	radix hex
INDF	equ 0
TMR0	equ 1
PCL	equ 2
STATUS	equ 3
FSR	equ 4
PORTA	equ 5
PORTB	equ 6
PORTC	equ 7
C	equ 0
DC	equ 1
Z	equ 2
PD	equ 3
TO	equ 4
PA0	equ 5
CUENTA	equ 0C
TEMP	equ 1F

inicio:	movlw 0FF
	tris PORTB
	clrf PORTA
	movlw 7
	option
	call retardo		; forward
	goto principal		; forward
tabla:	addwf PCL,F
	retlw 3F
	retlw 06
	retlw 5B
retardo:
	movlw 10
	movwf CUENTA
bucle:	decfsz CUENTA,F
	goto bucle
	retlw 0
principal:
	bcf STATUS,C
	bsf STATUS,Z
	btfsc STATUS,DC
	btfss STATUS,TO
	btfsc STATUS,PD
	bcf STATUS,PA0
	movf TMR0,W
	movwf FSR
	movf INDF,W
	iorwf PORTC,F
	rlf TEMP,W
	swapf TEMP,F
	movlw tabla
	call tabla
	movwf PORTB
	incfsz FSR,F
	goto principal
	goto inicio
	end
