#include "files/fuente.h"

#include <gtest/gtest.h>

#include "carpeta_temporal.h"

namespace picaro {
namespace {

TEST(Nomfich, ParteTrasElUltimoSeparador) {
    EXPECT_EQ(nomfich("c:\\pic\\prog.hex"), "prog.hex");
    EXPECT_EQ(nomfich("/home/ana/pic/prog.asm"), "prog.asm");
    EXPECT_EQ(nomfich("prog.asm"), "prog.asm");
    EXPECT_EQ(nomfich("dir/"), "");
    EXPECT_EQ(nomfich(""), "");
}

TEST(Fuente, SalvarYCargarDevuelveElMismoTexto) {
    const std::string textos[] = {
        "",
        "          MOVLW 05",
        "inicio    MOVLW 05\r\n          GOTO inicio\r\n          END",
        "línea con acentos: ñ\r\n",  // ends with a line break
        "\r\n\r\n",
        std::string("nul\0dentro", 10),
    };
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.asm";
    for (const std::string& t : textos) {
        ASSERT_TRUE(salvaasm(ruta, t).completo);
        EXPECT_EQ(prueba::lee(ruta), t + "\r\n");
        const InformeFuente r = cargaasm(ruta);
        EXPECT_TRUE(r.completo);
        EXPECT_TRUE(r.mensajes.empty());
        EXPECT_EQ(r.texto, t);
    }
}

TEST(Fuente, FinesDeLineaAjenos) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.asm";
    for (const char* contenido : {"a\nb\n", "a\r\nb", "a\rb\r", "a\nb"}) {
        prueba::escribe(ruta, contenido);
        EXPECT_EQ(cargaasm(ruta).texto, "a\r\nb") << contenido;
    }
}

TEST(Fuente, FallosDeLectura) {
    prueba::CarpetaTemporal dir;
    const std::vector<Mensaje> lectura{{"Error en lectura", false}};
    const std::string vacio = dir / "vacio.asm";
    prueba::escribe(vacio, "");
    for (const std::string& ruta : {vacio, dir / "no.asm", dir.ruta().string()}) {
        const InformeFuente r = cargaasm(ruta);
        EXPECT_FALSE(r.completo) << ruta;
        EXPECT_EQ(r.mensajes, lectura) << ruta;
        EXPECT_EQ(r.texto, "") << ruta;
    }
}

TEST(Fuente, FalloDeEscritura) {
    prueba::CarpetaTemporal dir;
    const Informe r = salvaasm(dir / "falta/p.asm", "x");
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.mensajes, (std::vector<Mensaje>{{"Error en escritura", false}}));
    EXPECT_FALSE(salvaasm("/dev/full", "x").completo);
}

}  // namespace
}  // namespace picaro
