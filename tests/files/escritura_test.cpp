#include "files/escritura.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "sin_privilegios.h"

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

// A link is written through to its file, also when that file does not exist
// yet; the link stays a link.
TEST(Escribeseguro, LosEnlacesSeEscribenEnSuFichero) {
    prueba::CarpetaTemporal dir;
    fs::create_directory(dir.ruta() / "real");
    const std::string destino = dir / "real/p.asm";
    struct Caso {
        std::string enlace;
        std::string apunta;  // what the link holds
        bool existe;         // its file exists before the save
        const char* por;
    };
    const Caso casos[] = {
        {dir / "abs.asm", destino, true, "absolute"},
        {dir / "rel.asm", "real/p.asm", true, "relative"},
        {dir / "roto.asm", destino, false, "dangling"},
        {dir / "rotorel.asm", "real/p.asm", false, "dangling, relative"},
        {dir / "cadena.asm", "abs.asm", true, "a link to a link"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.por);
        fs::remove(destino);
        if (c.existe) prueba::escribe(destino, "viejo");
        if (!fs::is_symlink(c.enlace)) fs::create_symlink(c.apunta, c.enlace);
        ASSERT_TRUE(escribeseguro(c.enlace, "nuevo"));
        EXPECT_TRUE(fs::is_symlink(c.enlace));
        EXPECT_EQ(fs::read_symlink(c.enlace), c.apunta);
        EXPECT_EQ(prueba::lee(destino), "nuevo");
        EXPECT_EQ(nombres(dir.ruta() / "real"), std::vector<std::string>{"p.asm"});
    }
    fs::create_symlink("bucle2", dir / "bucle1");
    fs::create_symlink("bucle1", dir / "bucle2");
    std::string motivo;
    EXPECT_FALSE(escribeseguro(dir / "bucle1", "x", &motivo));
    EXPECT_EQ(motivo, "demasiados enlaces");
}

// Another name of the same file keeps seeing it: the bytes are replaced in
// place. A write that fails half way puts the old bytes back.
TEST(Escribeseguro, UnFicheroConOtrosNombresSeEscribeEnSuSitio) {
    prueba::CarpetaTemporal dir;
    const std::string a = dir / "a.hex", b = dir / "b.hex";
    prueba::escribe(a, std::string(3000, 'v'));
    ::chmod(a.c_str(), 0640);
    fs::create_hard_link(a, b);
    const auto nodo = fs::hard_link_count(a);
    struct stat antes {};
    ::stat(a.c_str(), &antes);

    ASSERT_TRUE(escribeseguro(a, "nuevo"));
    EXPECT_EQ(prueba::lee(b), "nuevo");
    EXPECT_EQ(fs::hard_link_count(b), nodo);
    struct stat despues {};
    ::stat(b.c_str(), &despues);
    EXPECT_EQ(despues.st_ino, antes.st_ino);
    EXPECT_EQ(despues.st_mode & 07777, 0640u);
    EXPECT_EQ(nombres(dir.ruta()), (std::vector<std::string>{"a.hex", "b.hex"}));

    rlimit limite{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
    auto senal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit poco = limite;
    poco.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &poco), 0);
    std::string motivo;
    const bool escrito = escribeseguro(b, std::string(10000, 'x'), &motivo);
    ::setrlimit(RLIMIT_FSIZE, &limite);
    ::signal(SIGXFSZ, senal);
    EXPECT_FALSE(escrito);
    EXPECT_EQ(motivo, "fichero demasiado grande");
    EXPECT_EQ(prueba::lee(a), "nuevo");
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

// What a save as an ordinary user gives: "bien", or the reason it failed.
std::string comonadie(const std::string& ruta, const std::string& datos) {
    return prueba::comonadie([&] {
        std::string motivo;
        return escribeseguro(ruta, datos, &motivo) ? std::string("bien") : "fallo: " + motivo;
    });
}

// Permissions as an ordinary user meets them: a file the user may not write
// is refused even where the folder would allow replacing it; a file the user
// may write is written in place where replacing it is not allowed (a folder
// the user cannot write) or would change it (its owner).
TEST(Escribeseguro, PermisosDeUnUsuarioCorriente) {
    prueba::CarpetaTemporal dir;
    ::chmod(dir.ruta().c_str(), 0755);  // the superuser's: nobody cannot write it
    const std::string suya = dir / "suya";
    fs::create_directory(suya);
    ASSERT_EQ(::chown(suya.c_str(), prueba::nadie, prueba::nadie), 0);
    struct Caso {
        std::string ruta;
        uid_t dueno;
        mode_t modo;
        std::string resultado;
        const char* queda;  // the file afterwards
        const char* por;
    };
    const Caso casos[] = {
        {suya + "/solo.asm", prueba::nadie, 0444, "fallo: es de solo lectura", "viejo", "read-only file"},
        {suya + "/ajeno.asm", 0, 0644, "fallo: sin permiso de escritura", "viejo", "another user's file"},
        {suya + "/comun.asm", 0, 0666, "bien", "nuevo", "another user's file open to all"},
        {dir / "mio.asm", prueba::nadie, 0640, "bien", "nuevo", "own file, folder not writable"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.por);
        prueba::escribe(c.ruta, "viejo");
        ASSERT_EQ(::chown(c.ruta.c_str(), c.dueno, c.dueno), 0);
        ASSERT_EQ(::chmod(c.ruta.c_str(), c.modo), 0);
        EXPECT_EQ(comonadie(c.ruta, "nuevo"), c.resultado);
        EXPECT_EQ(prueba::lee(c.ruta), c.queda);
        struct stat st {};
        ASSERT_EQ(::stat(c.ruta.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.dueno) << "the owner stays";
        EXPECT_EQ(st.st_mode & 07777, c.modo);
    }
    EXPECT_EQ(comonadie(dir / "nuevo.asm", "x"), "fallo: sin permiso de escritura en la carpeta");
    EXPECT_EQ(nombres(suya), (std::vector<std::string>{"ajeno.asm", "comun.asm", "solo.asm"}));
    EXPECT_EQ(nombres(dir.ruta()), (std::vector<std::string>{"mio.asm", "suya"}));
}

// A file marked read-only is refused also to the superuser, who could write it.
TEST(Escribeseguro, SoloLecturaTambienParaElSuperusuario) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.hex";
    prueba::escribe(ruta, "viejo");
    ASSERT_EQ(::chmod(ruta.c_str(), 0444), 0);
    std::string motivo;
    EXPECT_FALSE(escribeseguro(ruta, "nuevo", &motivo));
    EXPECT_EQ(motivo, "es de solo lectura");
    EXPECT_EQ(prueba::lee(ruta), "viejo");
}

// Extended attributes and ACLs, set and read with the system's own tools.
TEST(Escribeseguro, AtributosYAclSobreviven) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.asm";
    prueba::escribe(ruta, "viejo");
    const auto orden = [](const std::string& o) {
        std::string r;
        if (FILE* f = ::popen((o + " 2>&1").c_str(), "r")) {
            char buf[512];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) r.append(buf, n);
            if (::pclose(f) != 0) r = "<error> " + r;
        }
        return r;
    };
    const std::string r = orden("setfattr -n user.color -v rojo '" + ruta + "'");
    if (r.find("not supported") != std::string::npos) GTEST_SKIP() << "no extended attributes here: " << r;
    ASSERT_EQ(r, "");
    ASSERT_EQ(orden("setfacl -m u:nobody:rw,g:nogroup:r '" + ruta + "'"), "");
    const std::string atributos = orden("getfattr --absolute-names -d '" + ruta + "'");
    const std::string acl = orden("getfacl --absolute-names -p '" + ruta + "'");
    ASSERT_NE(atributos.find("user.color=\"rojo\""), std::string::npos) << atributos;
    ASSERT_NE(acl.find("user:nobody:rw-"), std::string::npos) << acl;

    ASSERT_TRUE(escribeseguro(ruta, "nuevo"));
    EXPECT_EQ(prueba::lee(ruta), "nuevo");
    EXPECT_EQ(orden("getfattr --absolute-names -d '" + ruta + "'"), atributos);
    EXPECT_EQ(orden("getfacl --absolute-names -p '" + ruta + "'"), acl);
}

// A save killed half way leaves its temporary file; the next save of the
// file removes it, but not the file of a save still in progress.
TEST(Escribeseguro, ElTemporalDeUnGuardadoInterrumpidoSeQuita) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.asm";
    prueba::escribe(ruta, "viejo");
    prueba::escribe(dir / ".p.asm.tmp", "del usuario");
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        const rlimit nada{0, 0}, poco{4096, 4096};
        ::setrlimit(RLIMIT_CORE, &nada);
        ::setrlimit(RLIMIT_FSIZE, &poco);
        ::signal(SIGXFSZ, SIG_DFL);
        escribeseguro(ruta, std::string(10000, 'x'));
        ::_exit(0);
    }
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGXFSZ);
    std::vector<std::string> antes = nombres(dir.ruta());
    ASSERT_EQ(antes.size(), 3u);
    EXPECT_EQ(prueba::lee(ruta), "viejo");
    const std::string resto = dir / (antes[0] == ".p.asm.tmp" ? antes[1] : antes[0]);

    const int ocupado = ::open(resto.c_str(), O_RDONLY);
    ASSERT_GE(ocupado, 0);
    ASSERT_EQ(::flock(ocupado, LOCK_EX), 0);  // as a save in progress holds it
    ASSERT_TRUE(escribeseguro(ruta, "uno"));
    EXPECT_TRUE(fs::exists(resto));
    ::close(ocupado);
    ASSERT_TRUE(escribeseguro(ruta, "dos"));
    EXPECT_EQ(prueba::lee(ruta), "dos");
    EXPECT_EQ(nombres(dir.ruta()), (std::vector<std::string>{".p.asm.tmp", "p.asm"}));
}

// The temporary name fits the folder's name limit whatever the name's length.
TEST(Escribeseguro, NombresHastaElLimite) {
    prueba::CarpetaTemporal dir;
    std::string enie;
    for (int i = 0; i < 125; ++i) enie += "ñ";
    std::vector<std::string> casos;
    for (size_t n : {245u, 250u, 254u, 255u}) casos.push_back(std::string(n - 4, 'n') + ".asm");
    casos.push_back(enie + "x.asm");  // 255 bytes of two-byte letters
    for (const std::string& nombre : casos) {
        SCOPED_TRACE(nombre.size());
        const std::string ruta = dir / nombre;
        ASSERT_TRUE(escribeseguro(ruta, "uno"));
        ASSERT_TRUE(escribeseguro(ruta, "dos"));
        EXPECT_EQ(prueba::lee(ruta), "dos");
        EXPECT_EQ(nombres(dir.ruta()), std::vector<std::string>{nombre});
        fs::remove(ruta);
    }
    std::string motivo;
    EXPECT_FALSE(escribeseguro(dir / std::string(256, 'n'), "x", &motivo));
    EXPECT_EQ(motivo, "nombre demasiado largo");
    EXPECT_TRUE(nombres(dir.ruta()).empty());
}

// A pipe gets every byte however slowly it is read; without a reader, or
// with one that goes away, the save fails and the program goes on.
TEST(Escribeseguro, UnaTuberia) {
    prueba::CarpetaTemporal dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string motivo;
    EXPECT_FALSE(escribeseguro(fifo, "x", &motivo));
    EXPECT_EQ(motivo, "es una tubería sin lector");

    // The reader: `leer` bytes at most, slowly, then it reports how many came.
    const auto lector = [&](size_t leer, int listo[2], int cuenta[2]) {
        const pid_t hijo = ::fork();
        if (hijo != 0) return hijo;
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ::write(listo[1], "l", 1);
        size_t total = 0;
        bool empezado = false;
        char buf[4096];
        while (total < leer) {
            const ssize_t n = ::read(fd, buf, std::min(sizeof buf, leer - total));
            if (n > 0) {
                total += static_cast<size_t>(n);
                empezado = true;
            } else if (n == 0 && empezado) {
                break;
            }
            ::usleep(1000);
        }
        ::close(fd);
        ::write(cuenta[1], &total, sizeof total);
        ::_exit(0);
    };
    const std::string datos(1u << 20, 'd');
    for (const size_t leer : {datos.size(), size_t{1}}) {
        SCOPED_TRACE(leer);
        int listo[2], cuenta[2];
        ASSERT_EQ(::pipe(listo), 0);
        ASSERT_EQ(::pipe(cuenta), 0);
        const pid_t hijo = lector(leer, listo, cuenta);
        char c;
        ASSERT_EQ(::read(listo[0], &c, 1), 1);
        motivo.clear();
        const bool escrito = escribeseguro(fifo, datos, &motivo);
        size_t recibido = 0;
        ASSERT_EQ(::read(cuenta[0], &recibido, sizeof recibido), static_cast<ssize_t>(sizeof recibido));
        ::waitpid(hijo, nullptr, 0);
        for (int fd : {listo[0], listo[1], cuenta[0], cuenta[1]}) ::close(fd);
        EXPECT_EQ(recibido, leer);
        EXPECT_EQ(escrito, leer == datos.size()) << motivo;
        if (!escrito) {
            EXPECT_EQ(motivo, "el lector cerró la tubería");
        }
    }
}

}  // namespace
}  // namespace picaro
