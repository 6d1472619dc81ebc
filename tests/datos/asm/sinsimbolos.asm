; No label at all: numbers may then begin with a letter.
   MOVLW FF   ;  note: a colon in a comment
   movwf    1f
   Bsf 1F,7
   XORLW aa
   ANDLW F0
   CALL EE
   GOTO 1A0
   DECFSZ 1f,w
   ORG 1A0
   GOTO 0
   ORG 1FF
   GOTO 000
