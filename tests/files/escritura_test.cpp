#include "files/escritura.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "carpeta_temporal.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;

// Names in the folder: a failed or finished write leaves no temporary behind.
std::vector<std::string> nombres(const fs::path& dir) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(Escribeseguro, CreaYReemplaza) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.hex";
    ASSERT_TRUE(escribeseguro(ruta, "uno\r\n"));
    EXPECT_EQ(prueba::lee(ruta), "uno\r\n");
    ::chmod(ruta.c_str(), 0640);
    ASSERT_TRUE(escribeseguro(ruta, std::string("dos\0", 4)));
    EXPECT_EQ(prueba::lee(ruta), std::string("dos\0", 4));
    EXPECT_EQ(fs::status(ruta).permissions() & fs::perms::all, fs::perms(0640)) << "permissions kept";
    EXPECT_EQ(nombres(dir.ruta()), std::vector<std::string>{"p.hex"});
    ASSERT_TRUE(escribeseguro(ruta, ""));
    EXPECT_EQ(prueba::lee(ruta), "");
}

TEST(Escribeseguro, UnEnlaceSigueSiendoEnlace) {
    prueba::CarpetaTemporal dir;
    fs::create_directory(dir.ruta() / "real");
    const std::string destino = dir / "real/p.asm";
    prueba::escribe(destino, "viejo");
    const std::string enlace = dir / "enlace.asm";
    fs::create_symlink(destino, enlace);
    ASSERT_TRUE(escribeseguro(enlace, "nuevo"));
    EXPECT_TRUE(fs::is_symlink(enlace));
    EXPECT_EQ(prueba::lee(destino), "nuevo");
    EXPECT_EQ(nombres(dir.ruta() / "real"), std::vector<std::string>{"p.asm"});
}

TEST(Escribeseguro, DestinosImposibles) {
    prueba::CarpetaTemporal dir;
    EXPECT_FALSE(escribeseguro(dir / "falta/p.hex", "x")) << "missing folder";
    EXPECT_FALSE(escribeseguro(dir.ruta().string(), "x")) << "a folder";
    EXPECT_FALSE(escribeseguro("", "x")) << "no name";
    EXPECT_FALSE(escribeseguro("/dev/full", "x")) << "a full device, written in place";
    EXPECT_TRUE(escribeseguro("/dev/null", "x")) << "a device that takes anything";
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// The device fills up half-way: the old file must survive byte for byte.
TEST(Escribeseguro, DispositivoLlenoDejaElFicheroAnterior) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.hex";
    const std::string viejo = ":0203FE00FF08F6\r\n:00000001FF\r\n";
    prueba::escribe(ruta, viejo);

    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    auto senal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit poco = antes;
    poco.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &poco), 0);
    const bool escrito = escribeseguro(ruta, std::string(10000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &antes);
    ::signal(SIGXFSZ, senal);

    EXPECT_FALSE(escrito);
    EXPECT_EQ(prueba::lee(ruta), viejo);
    EXPECT_EQ(nombres(dir.ruta()), std::vector<std::string>{"p.hex"});
}

TEST(Escribeseguro, CarpetaDeSoloLectura) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.asm";
    prueba::escribe(ruta, "viejo");
    ::chmod(dir.ruta().c_str(), 0500);
    EXPECT_FALSE(escribeseguro(ruta, "nuevo"));
    ::chmod(dir.ruta().c_str(), 0700);
    EXPECT_EQ(prueba::lee(ruta), "viejo");
}

}  // namespace
}  // namespace picaro
