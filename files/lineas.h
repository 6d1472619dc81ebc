#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace picaro {

// Reads a text file line by line. A line ends at CR LF, LF or a lone CR; the
// last line needs no end. Any byte, NUL included, is part of a line. Only
// regular files are read: a pipe or a device, which could block or never end,
// counts as a file that cannot be read.
class LectorLineas {
public:
    enum class Estado { linea, fin, error };

    static constexpr size_t maxlinea = size_t{64} << 20;

    explicit LectorLineas(const std::string& ruta, size_t limite = maxlinea);
    ~LectorLineas();
    LectorLineas(const LectorLineas&) = delete;
    LectorLineas& operator=(const LectorLineas&) = delete;

    // The next line without its end; `fin` when the file has no more lines,
    // `error` when it cannot be opened or read or a line is longer than the
    // limit.
    Estado siguiente(std::string& linea);

    // After `error`: why, as the messages say it ("no existe", "es una
    // tubería", "línea demasiado larga", ...), or empty.
    std::string_view motivo() const { return motivo_; }
    // The end of the line last returned: "\r\n", "\n", "\r", or "" for a last
    // line without one.
    std::string_view fin() const { return fin_; }
    // The size of the file when it was opened, in bytes (0 when it could
    // not be opened).
    size_t tamano() const { return tamano_; }

private:
    bool rellena();
    void falla(std::string_view motivo) {
        fallo_ = true;
        if (motivo_.empty()) motivo_ = motivo;
    }

    int fd_ = -1;
    size_t limite_;
    size_t tamano_ = 0;
    bool fallo_ = false;
    std::string_view motivo_;
    std::string_view fin_;
    static constexpr size_t tambuf = 65536;
    std::unique_ptr<char[]> buf_;
    size_t pos_ = 0;
    size_t len_ = 0;
    // Where the next CR and LF are in the buffer (`len_` when none is),
    // valid while not before `pos_`.
    static constexpr size_t sinbuscar = SIZE_MAX;
    size_t sigcr_ = sinbuscar;
    size_t siglf_ = sinbuscar;
    size_t busca(char c) const;
};

// A whole text file, its lines joined by LF; nothing when it cannot be read
// (as LectorLineas: only regular files, so an include line that names a
// device or a pipe does not block).
std::optional<std::string> leetexto(const std::string& ruta);

}  // namespace picaro
