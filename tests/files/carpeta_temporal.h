/*
 * Gives a file test its own directory for the lifetime of one object, plus helpers that write and
 * read whole files as exact bytes.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace picaro::prueba {

// A fresh folder for one test, removed with everything in it afterwards.
class CarpetaTemporal {
public:
    CarpetaTemporal() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "picaro-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so the final name is known
        // only after the call.
        if (::mkdtemp(plantilla.data()) != nullptr) ruta_ = plantilla;
    }
    ~CarpetaTemporal() {
        std::error_code ec;
        // A test may have taken away its own write permission, which would stop the removal of the
        // contents. The error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(ruta_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(ruta_, ec);
    }
    // A copy would remove the folder while the other object still used it.
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    const std::filesystem::path& ruta() const { return ruta_; }
    std::string operator/(std::string_view nombre) const { return (ruta_ / nombre).string(); }

private:
    std::filesystem::path ruta_;
};

inline void escribe(const std::string& ruta, std::string_view datos) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(datos.data(), static_cast<std::streamsize>(datos.size()));
}

inline std::string lee(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace picaro::prueba
