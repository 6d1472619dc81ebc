#pragma once
// picaro-cli run by a test in a folder of its own, which also takes the
// program's temporary files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/proceso.h"
#include "files/carpeta_temporal.h"

namespace picaro::prueba {

class EnCarpeta : public ::testing::Test {
protected:
    CarpetaTemporal dir;

    // In the test's folder unless `como` names another.
    Proceso cli(const std::vector<std::string>& args, Como como = {}) {
        if (como.carpeta.empty()) como.carpeta = dir.ruta().string();
        como.entorno.push_back("TMPDIR=" + dir.ruta().string());
        return ejecuta(PICARO_CLI, args, como);
    }
    std::string ruta(const std::string& n) const { return dir / n; }
};

}  // namespace picaro::prueba
