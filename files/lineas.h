#pragma once
#include <cstddef>
#include <memory>
#include <string>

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

private:
    bool rellena();

    int fd_ = -1;
    size_t limite_;
    bool fallo_ = false;
    bool tras_cr_ = false;  // a LF right after a CR belongs to its line end
    static constexpr size_t tambuf = 65536;
    std::unique_ptr<char[]> buf_;
    size_t pos_ = 0;
    size_t len_ = 0;
};

}  // namespace picaro
