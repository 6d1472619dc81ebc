// The safe save in two steps: files replaced together, or none.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "files/escritura.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> nombres(const fs::path& dir) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(EscrituraAplazada, NadaCambiaHastaConfirmar) {
    prueba::CarpetaTemporal dir;
    const std::string a = dir / "a.hex", b = dir / "b.lst";
    prueba::escribe(a, "viejo");
    ::chmod(a.c_str(), 0640);

    Aplazada pa, pb;
    ASSERT_TRUE(escribeseguro(a, "nuevo a", &pa));
    ASSERT_TRUE(escribeseguro(b, "nuevo b", &pb));
    EXPECT_EQ(prueba::lee(a), "viejo") << "written beside the target, not over it";
    EXPECT_FALSE(fs::exists(b));

    // Dropped: the targets stay as they were and nothing is left behind.
    descarta(pa);
    descarta(pb);
    EXPECT_EQ(prueba::lee(a), "viejo");
    EXPECT_EQ(nombres(dir.ruta()), std::vector<std::string>{"a.hex"});

    ASSERT_TRUE(escribeseguro(a, "nuevo a", &pa));
    ASSERT_TRUE(escribeseguro(b, "nuevo b", &pb));
    ASSERT_TRUE(confirma(pa));
    ASSERT_TRUE(confirma(pb));
    EXPECT_EQ(prueba::lee(a), "nuevo a");
    EXPECT_EQ(prueba::lee(b), "nuevo b");
    EXPECT_EQ(fs::status(a).permissions() & fs::perms::all, fs::perms(0640)) << "permissions kept";
    EXPECT_EQ(nombres(dir.ruta()), (std::vector<std::string>{"a.hex", "b.lst"}));

    // A device is written at once: there is nothing to put in place.
    Aplazada nulo;
    ASSERT_TRUE(escribeseguro("/dev/null", "x", &nulo));
    EXPECT_TRUE(nulo.temporal.empty());
    EXPECT_TRUE(confirma(nulo));
    EXPECT_FALSE(escribeseguro("/dev/full", "x", &nulo));
}

}  // namespace
}  // namespace picaro
