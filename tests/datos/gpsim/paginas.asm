; Program pages on the 1024-word models: PA0 selects the page of GOTO and
; CALL, CALL reaches only the first half of a page, returns take the whole
; address whatever PA0 holds, a store into PCL takes the page too.
; modelos: 16C56 12C509
; pasos: 40
; falla: 16C56 3 PC=230
        org 0
inicio  bsf 0x03,5          ; page 1
        goto 0x30           ; 230
vuelta  movwf 0x11
        bsf 0x03,5
        call 0x10           ; 210
        movwf 0x10
        bcf 0x03,5
        call sub0
        movwf 0x12
        bsf 0x03,5
        movlw 0x40
        movwf 0x02          ; PC = 240
        org 0x20
sub0    retlw 0x33
        org 0x210
p1sub   retlw 0x21          ; back to page 0 with PA0 still set
        org 0x230
p1goto  bcf 0x03,5
        movlw 0x22
        goto vuelta         ; page 0 again
        org 0x240
p1pcl   movf 0x02,w
        movwf 0x13
        call p1sub2         ; page 1, first half
        movwf 0x14
        bcf 0x03,5
        goto fin
p1sub2  retlw 0x44
        org 0x100
fin     goto fin
        org VECTOR
        goto inicio
        end
