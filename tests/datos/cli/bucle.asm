        goto 0
