; STATUS bit 6 does not exist on the 12C50x and reads 0 after any store;
; gpsim keeps it.
; modelos: 12C508 12C509
; pasos: 6
; falla: todos 3 STATUS=98
        org 0
inicio  movlw 0xc0
        iorwf 0x03,f        ; step 3: bit 7 stored, bit 6 dropped
        movf 0x03,w
        goto inicio
        org VECTOR
        goto inicio
        end
