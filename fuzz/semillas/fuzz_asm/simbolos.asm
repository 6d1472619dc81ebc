; Register and bit names defined with EQU, labels and forward references.
INDF:   EQU 0
TMR0:   EQU 1
PCL:    EQU 2
STATUS: EQU 3
FSR:    EQU 4
PORTA:  EQU 5
PORTB:  EQU 6
PORTC:  EQU 7
C:      EQU 0
DC:     EQU 1
Z:      EQU 2
PD:     EQU 3
TO:     EQU 4
PA0:    EQU 5
CUENTA: EQU 0C
TEMP:   EQU 1F

inicio: movlw 0FF
        tris PORTB
        clrf PORTA
        movlw 7
        option
        call retardo            ; forward
        goto principal          ; forward
tabla:  addwf PCL,1
        retlw 3F
        retlw 06
        retlw 5B
retardo:
        movlw 10
        movwf CUENTA
bucle:  decfsz CUENTA,1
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
        iorwf PORTC,1
        rlf TEMP,W
        swapf TEMP,1
        movlw tabla
        call tabla
        movwf PORTB
        incfsz FSR,1
        goto principal
        goto inicio
        end
