// picaro-cli prueba with a board: each of its words in a file that passes or
// fails with its message, and the files refused before any case runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/encarpeta.h"

namespace picaro {
namespace {

using prueba::Proceso;

// GP2 lights while GP3 (a button to ground) is at 0; released, the chip
// sleeps, and a change of GP3 wakes it.
const char* const luz =
    "GPIO:   EQU 6\r\n"
    "INICIO: MOVLW 1F\r\n"
    "        OPTION\r\n"
    "        MOVLW 3B\r\n"
    "        TRIS GPIO\r\n"
    "LAZO:   BTFSC GPIO,3\r\n"
    "        GOTO APAGA\r\n"
    "        BSF GPIO,2\r\n"
    "        GOTO LAZO\r\n"
    "APAGA:  BCF GPIO,2\r\n"
    "        SLEEP\r\n"
    "        ORG 1FF\r\n"
    "        GOTO INICIO\r\n";

// RX (A1) copied to TX (A0): the terminal hears what it sends.
const char* const eco =
    "INICIO: BSF 5,0\r\n"
    "        MOVLW 0E\r\n"
    "        TRIS 5\r\n"
    "LAZO:   BTFSC 5,1\r\n"
    "        BSF 5,0\r\n"
    "        BTFSS 5,1\r\n"
    "        BCF 5,0\r\n"
    "        GOTO LAZO\r\n"
    "        ORG 1FF\r\n"
    "        GOTO INICIO\r\n";

const std::string luzcab = "programa luz.asm\nmodelo 12C508\nplaca luz.placa\ncaso \"c\"\n";
const std::string ecocab = "programa eco.asm\nmodelo 16C54\nplaca eco.placa\ncaso \"c\"\n";
const std::string holacab = "programa hola.asm\nmodelo 16C54\nplaca hola.placa\ncaso \"c\"\n";

class PruebasPlaca : public prueba::EnCarpeta {
protected:
    void SetUp() override {
        prueba::escribe(ruta("luz.asm"), luz);
        prueba::escribe(ruta("luz.placa"), "led LUZ GP2 verde\nboton BOTON GP3 cierra 0\n");
        prueba::escribe(ruta("eco.asm"), eco);
        prueba::escribe(ruta("eco.placa"), "serie TERM tx=A0 rx=A1 9600\n");
        for (const char* f : {"hola.asm", "hola.placa"})
            prueba::escribe(ruta(f), prueba::lee(std::string(PICARO_DATOS) + "/../../docs/placas/" + f));
    }
};

TEST_F(PruebasPlaca, CadaPalabraPasaOFallaConSuMensaje) {
    struct Caso {
        std::string texto;
        std::string salida;  // "ok c" or the failure's line
    } casos[] = {
        // A button pressed wakes the sleeping 12C508; let go, it sleeps again.
        {luzcab + "ejecuta hasta dormido\nespera LED LUZ=0\npulsa BOTON\nejecuta 100 ciclos\n"
                  "espera LED LUZ=1\nespera dormido=0\nsuelta BOTON\nejecuta 100 ciclos\nespera LED LUZ=0\nespera "
                  "dormido=1\n",
         "ok c"},
        // Held for 5 ms: lit during them, asleep after.
        {luzcab + "ejecuta hasta dormido\npulsa BOTON 5 ms\nejecuta 4000 ciclos\nespera LED LUZ=1\n"
                  "ejecuta 2000 ciclos\nespera LED LUZ=0\nespera dormido=1\n",
         "ok c"},
        {luzcab + "pulsa BOTON\nejecuta 100 ciclos\nespera LED LUZ=0\n",
         "FALLA c: t.prueba:7: se esperaba LUZ=0 y es 1"},
        // The file's board, or the case's own.
        {"programa luz.asm\nmodelo 12C508\ncaso \"c\"\nplaca luz.placa\npulsa BOTON\nejecuta 100 ciclos\n"
         "espera LED LUZ=1\n",
         "ok c"},
        {ecocab + "escribe TERM \"OK\\r\\n\"\nejecuta 5000 ciclos\nespera SERIE \"OK\\r\\n\"\n", "ok c"},
        {ecocab + "escribe TERM \"OK\\x21\"\nejecuta 5000 ciclos\nespera SERIE TERM \"OK!\"\n", "ok c"},
        {ecocab + "escribe TERM \"OK\"\nejecuta 1500 ciclos\nespera SERIE \"OK\"\n",
         "FALLA c: t.prueba:7: se esperaba SERIE \"OK\" y es \"O\""},
        // Blanks at the end of an LCD line are not told apart.
        {holacab + "ejecuta 60000 ciclos\nespera LCD 1 \"HOLA MUNDO\"\nespera LCD LCD 1 \"HOLA MUNDO   \"\n"
                   "espera LCD 2 \"\"\n",
         "ok c"},
        {holacab + "ejecuta 60000 ciclos\nespera LCD 1 \" HOLA\"\n",
         "FALLA c: t.prueba:6: se esperaba LCD 1 \" HOLA\" y es \"HOLA MUNDO      \""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        prueba::escribe(ruta("t.prueba"), c.texto);
        const Proceso r = cli({"prueba", "t.prueba"});
        EXPECT_EQ(r.estado, c.salida.starts_with("ok") ? 0 : 1) << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.salida) << r.out;
    }
}

TEST_F(PruebasPlaca, UnFicheroQueNoSePuedeUsar) {
    prueba::escribe(ruta("mala.placa"), "led LUZ GP2\nled OTRA GP9\n");
    prueba::escribe(ruta("mclr.placa"), "boton MCLR GP3\n");
    prueba::escribe(ruta("pulsa.txt"), "100 pulsa NADIE\n");
    struct Caso {
        std::string texto;
        std::string err;
    } casos[] = {
        {"programa luz.asm\nmodelo 12C508\ncaso \"c\"\npulsa BOTON\n",
         "t.prueba:4: el caso no tiene placa (placa FICHERO)\n"},
        {luzcab + "pulsa NADIE\n", "t.prueba:5: NADIE no es ningún botón ni interruptor de la placa\n"},
        {luzcab + "tecla BOTON 5\n", "t.prueba:5: BOTON no es ningún teclado de la placa\n"},
        {luzcab + "espera LED BOTON=1\n", "t.prueba:5: la placa no tiene ningún LED que se llame BOTON\n"},
        {luzcab + "espera SERIE \"x\"\n", "t.prueba:5: la placa no tiene ningún SERIE\n"},
        {holacab + "espera LCD 3 \"x\"\n", "t.prueba:5: el LCD LCD tiene 2 líneas\n"},
        {luzcab + "estimulo pulsa.txt\n", "pulsa.txt:1: NADIE no es ningún botón ni interruptor de la placa\n"},
        {"programa luz.asm\nmodelo 12C508\nplaca mala.placa\ncaso \"c\"\n", "mala.placa:2: "},
        {"programa luz.asm\nmodelo 12C508\nplaca ../luz.placa\ncaso \"c\"\n",
         "t.prueba:3: el fichero ../luz.placa queda fuera de la carpeta del fichero de pruebas (use --rutas-libres)\n"},
        {"programa luz.asm\nmodelo 12C508\nplaca mclr.placa\ncaso \"c\"\n",
         "t.prueba:3: la pieza MCLR de la placa se llama como un botón del PIC (pulsa MCLR es el botón): cámbiele el "
         "nombre\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        prueba::escribe(ruta("t.prueba"), c.texto);
        const Proceso r = cli({"prueba", "t.prueba"});
        EXPECT_EQ(r.estado, 2);
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(r.out, "") << "no case ran";
    }
    // A board that cannot be read is an error of its file, as a program is.
    prueba::escribe(ruta("t.prueba"), "programa luz.asm\nmodelo 12C508\nplaca no.placa\ncaso \"c\"\n");
    const Proceso r = cli({"prueba", "t.prueba"});
    EXPECT_EQ(r.err.substr(0, 26), "no.placa: Error en lectura");
    EXPECT_EQ(r.out, "0 passed, 0 failed, 1 error\n");
}

}  // namespace
}  // namespace picaro
