#include "files/fuente.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "files/escritura.h"
#include "files/lineas.h"

namespace picaro {

namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";

// The line ends of a file that a text with CR LF may lengthen by a byte: its
// LF and CR bytes. A bound only, for the room the text needs.
size_t saltos(const std::string& ruta) {
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    size_t n = 0;
    std::array<char, 65536> buf;
    for (;;) {
        const ssize_t leidos = ::read(fd, buf.data(), buf.size());
        if (leidos < 0 && errno == EINTR) continue;
        if (leidos <= 0) break;
        const auto fin = buf.begin() + leidos;
        n += static_cast<size_t>(std::count(buf.begin(), fin, '\n') + std::count(buf.begin(), fin, '\r'));
    }
    ::close(fd);
    return n;
}

}  // namespace

std::string nomfich(const std::string& ruta) {
    const size_t sep = ruta.find_last_of("\\/");
    return sep == std::string::npos ? ruta : ruta.substr(sep + 1);
}

InformeFuente cargaasm(const std::string& ruta) {
    InformeFuente r;
    LectorLineas lector(ruta);
    // Room for the whole text at once: a text grown by doubling would, for a
    // moment, take three times its size.
    if (lector.tamano() > 0) r.texto.reserve(lector.tamano() + saltos(ruta));
    std::string linea;
    bool primera = true;
    for (;;) {
        const LectorLineas::Estado e = lector.siguiente(linea);
        if (e == LectorLineas::Estado::linea) {
            const std::string_view fin = lector.fin();
            const bool marca = primera && std::string_view(linea).substr(0, bom.size()) == bom;
            // Until the file departs from text + CR LF, or from lines that
            // all end with LF, its bytes need no copy.
            if (primera && !marca && fin == "\n") {
                r.forma = Forma::lf;
            } else if (r.forma == Forma::lf && fin != "\n") {
                r.forma = Forma::otra;
                r.original = bytesdeforma(r.texto, Forma::lf);
            } else if (r.forma == Forma::crlf && (marca || (fin != "\r\n" && !fin.empty()))) {
                r.forma = Forma::otra;
                if (!primera) r.original = r.texto + "\r\n";
            } else if (r.forma == Forma::crlf && fin.empty()) {
                r.forma = Forma::sinsalto;
            }
            if (r.forma == Forma::otra) {
                r.original += linea;
                r.original += fin;
            }
            if (!primera) r.texto += "\r\n";
            r.texto.append(linea, marca ? bom.size() : 0);
            primera = false;
            continue;
        }
        if (e == LectorLineas::Estado::error || primera) {
            r.completo = false;
            r.mensajes = {
                {conmotivo(errorlectura, primera && e == LectorLineas::Estado::fin ? motivovacio : lector.motivo())}};
        }
        if (r.forma != Forma::otra) r.original.clear();
        return r;
    }
}

Informe salvabytes(const std::string& ruta, std::string_view bytes) {
    std::string motivo;
    if (escribeseguro(ruta, bytes, &motivo)) return {};
    return {false, {{conmotivo(errorescritura, motivo)}}};
}

Informe salvaasm(const std::string& ruta, const std::string& texto) { return salvabytes(ruta, texto + "\r\n"); }

std::string bytesdeforma(std::string_view texto, Forma forma) {
    switch (forma) {
        case Forma::crlf: return std::string(texto) + "\r\n";
        case Forma::sinsalto:
        case Forma::otra: return std::string(texto);
        case Forma::lf: break;
    }
    // Lines ended only with LF: the text holds no CR but those of its CR LF.
    std::string r;
    r.reserve(texto.size() + 1);
    for (size_t i = 0; i < texto.size(); ++i)
        if (texto[i] != '\r' || i + 1 == texto.size() || texto[i + 1] != '\n') r += texto[i];
    r += '\n';
    return r;
}

}  // namespace picaro
