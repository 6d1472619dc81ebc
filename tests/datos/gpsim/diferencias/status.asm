; An instruction that sets flags and stores into STATUS: here the stored
; result replaces the flags just set; on the chip the flags win.
; modelos: todos
; pasos: 10
; difiere: 4 STATUS=18
        org 0
inicio  movlw 0x04
        movwf 0x03          ; Z set
        clrf 0x03           ; step 4: here Z ends clear
        movf 0x03,w
        goto inicio
        org VECTOR
        goto inicio
        end
