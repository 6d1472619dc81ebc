; (a) Two counters in a DECFSZ/GOTO loop, 16C54.
        org 0
inicio  decfsz 0x08,f
        goto inicio
        decfsz 0x09,f
        goto inicio
        incf 0x0a,f
        goto inicio
        org VECTOR
        goto inicio
        end
