MOVLW FF
TRIS 6
INCF STATUS,C
BSF 3,12
ADDWF 5, 1
GOTO 1FF
CALL 100
; café 😀
	nop
LOOP:DECFSZ 0C,1
A,B: nop
1X: clrw
W: sleep