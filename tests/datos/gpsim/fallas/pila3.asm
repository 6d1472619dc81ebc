; A third nested CALL pushes over the oldest return address (the third
; return then repeats the second); gpsim refuses the call and stays on it.
; modelos: todos
; pasos: 12
; falla: todos 4 PC=006
        org 0
inicio  call a1
        goto inicio
a1      call a2
        retlw 0x01
a2      call a3             ; step 4: the third level
        retlw 0x02
a3      retlw 0x03
        org VECTOR
        goto inicio
        end
