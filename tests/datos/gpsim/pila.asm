; The two-level stack: two nested calls return in order, and a return past
; the calls goes to the address still held in the second cell, which a
; return copies into the first and keeps; gpsim returns to 0 instead.
; modelos: todos
; pasos: 30
; falla: todos 9 PC=001
        org 0
inicio  call a1
        movwf 0x10
        incf 0x11,f
        btfsc 0x11,1        ; the second time here: done
        goto fin
        retlw 0x07          ; past the calls: back to 001
a1      call a2
        retlw 0x01
a2      retlw 0x02
fin     goto fin
        org VECTOR
        goto inicio
        end
