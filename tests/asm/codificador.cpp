/*
 * Checks that one instruction written as text becomes its 12-bit PIC word, and that text which is
 * no instruction gives -1. A table fixes the accepted spellings and the refusals. A second test
 * goes the other way: it takes the words the decoder knows, writes each as text and encodes it
 * again, so encoder and decoder have to agree. The last test looks at the name lookups alone,
 * which turn register and bit names into digits. The tests share no state and can run in any
 * order.
 */
#include "asm/codificador.h"

#include <gtest/gtest.h>

#include <string>

#include "core/instrucciones.h"

namespace picaro {
namespace {

TEST(Codificador, casosDeUnaInstruccion) {
    struct Caso {
        const char* texto;
        // -1 marks refused text and can't be mistaken for a word, since those run from 000 to FFF.
        int esperado;
    };
    // The expected words pack the fields by position: BSF STATUS,Z is 500 + (2 << 5) + 3 = 543.
    // Bit names work with register 3 but are refused with 5 or PCL. INCF STATUS,C reads C as 0,
    // which selects W as the destination, hence 283 and not 2A3.
    const Caso casos[] = {
        // blanks and case
        {"movwf 5", 0x025},
        {"   MOVWF    5   ", 0x025},
        {"MOVLW\t5", -1},
        // destinations
        {"ADDWF 5,W", 0x1C5},
        {"ADDWF 5,0", 0x1C5},
        {"ADDWF 5,1", 0x1E5},
        {"ADDWF 5", 0x1E5},
        {"ADDWF 5,F", -1},
        {"ADDWF 5, 1", -1},
        {"ADDWF 5 ,1", -1},
        {"ADDWF ,1", -1},
        {"ADDWF", -1},
        {"ADDWF 5,", -1},
        {"ADDWF 5,01", -1},
        {"ADDWF 20", -1},
        // register and bit names
        {"INCF STATUS", 0x2A3},
        {"INCF STATUS,1", 0x2A3},
        {"INCF 3,1", 0x2A3},
        {"INCF STATUS,C", 0x283},
        {"BSF STATUS,Z", 0x543},
        {"BSF 3,2", 0x543},
        {"bsf status,z", 0x543},
        {"BSF 03,Z", 0x543},
        {"BSF 5,C", -1},
        {"BSF 3,8", -1},
        {"BSF 3,12", -1},
        {"BSF 3", -1},
        {"BCF 1F,7", 0x4FF},
        {"BTFSC PCL,GPWUF", -1},
        {"BTFSC STATUS,GPWUF", 0x6E3},
        {"BTFSS 3,PS2", 0x7E3},
        {"MOVWF GPIO", 0x026},
        {"MOVWF PA", 0x025},
        {"MOVWF OSCCAL", 0x025},
        {"CLRF PC", 0x067},
        {"CLRF INDF", 0x060},
        {"MOVWF TMR0", 0x021},
        {"MOVWF FSR", 0x024},
        {"MOVWF PB", 0x026},
        {"MOVWF 20", -1},
        {"MOVWF 5,1", -1},
        {"MOVWF", -1},
        // port
        {"TRIS 6", 0x006},
        {"TRIS 5", 0x005},
        {"TRIS 7", 0x007},
        {"TRIS 4", -1},
        {"TRIS PB", -1},
        {"TRIS 8", -1},
        // literals and addresses
        {"MOVLW FF", 0xCFF},
        {"MOVLW 0FF", 0xCFF},
        {"MOVLW 100", -1},
        {"MOVLW 8000", -1},
        {"MOVLW FFFF", -1},
        {"RETLW 0", 0x800},
        {"IORLW 12", 0xD12},
        {"ANDLW A5", 0xEA5},
        {"XORLW 3C", 0xF3C},
        {"CALL FF", 0x9FF},
        {"CALL 100", -1},
        {"GOTO 100", 0xB00},
        {"GOTO 1FF", 0xBFF},
        {"GOTO 200", -1},
        {"GOTO 1,2", -1},
        {"GOTO", -1},
        // more than four significant digits never wrap into range
        {"MOVLW 10005", -1},
        {"GOTO 100000001", -1},
        {"MOVWF 10003", -1},
        {"MOVLW 0000000005", 0xC05},
        {"BSF 10003,1", -1},
        {"ADDWF 5,10001", -1},
        // no operand
        {"NOP", 0x000},
        {"NOP 5", 0x000},
        {"NOP 5,Q", -1},
        {"CLRW", 0x040},
        {"OPTION", 0x002},
        {"SLEEP", 0x003},
        {"CLRWDT", 0x004},
        // not instructions
        {"", -1},
        {"   ", -1},
        {"XYZ 5", -1},
        {"MOVLW", -1},
        {"MOVLW 5 5", -1},
        {"MOV LW 5", -1},
    };
    for (const Caso& c : casos) EXPECT_EQ(ensamblarins(c.texto), c.esperado) << c.texto;
}

// Every word the decoder knows comes back from its plain text.
TEST(Codificador, cadaPalabraValidaSeReconstruye) {
    for (int w = 0; w < 4096; ++w) {
        // A word taken as an instruction must be the very one its text encodes to. Were 041
        // decoded as CLRW, the test would fail, because CLRW encodes to 040.
        const Decodificada& d = decodifica(w);
        if (d.op == Op::Ninguna) continue;
        const Instruccion* ins = instruccion(d.op);
        std::string t(ins->mnemonico);
        char buf[16];
        switch (ins->operando) {
            case Operando::ninguno: break;
            case Operando::puerto:
                // The port goes out as a number because TRIS takes no register name: TRIS PB is
                // refused.
                snprintf(buf, sizeof buf, " %X", d.f);
                t += buf;
                break;
            case Operando::fichero:
                snprintf(buf, sizeof buf, " %X", d.f);
                t += buf;
                break;
            case Operando::ficherod:
                // Destination 1 is written as the digit, since the encoder refuses the letter F.
                snprintf(buf, sizeof buf, " %X,%s", d.f, d.d ? "1" : "W");
                t += buf;
                break;
            case Operando::ficherob:
                snprintf(buf, sizeof buf, " %02X,%d", d.f, d.b);
                t += buf;
                break;
            case Operando::literal:
            case Operando::direccion:
                // The leading zero and the lower-case digits, as in 0ff, must read the same as FF.
                snprintf(buf, sizeof buf, " %03x", d.k);
                t += buf;
                break;
        }
        EXPECT_EQ(ensamblarins(t), w) << t;
    }
}

TEST(Codificador, nombresDeRegistroYDeBit) {
    EXPECT_EQ(nombrereg("status"), "3");
    EXPECT_EQ(nombrereg("GPIO"), "6");
    EXPECT_EQ(nombrereg("OSCCAL"), "5");
    // An unknown name comes back as typed, with its case untouched.
    EXPECT_EQ(nombrereg("Porta"), "Porta");
    EXPECT_EQ(nombrebit("gpwuf"), "7");
    EXPECT_EQ(nombrebit("DC"), "1");
    EXPECT_EQ(nombrebit("Zz"), "Zz");
}

}  // namespace
}  // namespace picaro
