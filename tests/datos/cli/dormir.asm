        nop
        sleep
