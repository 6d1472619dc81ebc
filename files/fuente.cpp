#include "files/fuente.h"

#include "files/escritura.h"
#include "files/lineas.h"

namespace picaro {

namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";

}  // namespace

std::string nomfich(const std::string& ruta) {
    const size_t sep = ruta.find_last_of("\\/");
    return sep == std::string::npos ? ruta : ruta.substr(sep + 1);
}

InformeFuente cargaasm(const std::string& ruta) {
    InformeFuente r;
    LectorLineas lector(ruta);
    // Room for the whole file and a CR for most LF: a text grown by doubling
    // would, for a moment, take three times its size.
    r.texto.reserve(lector.tamano() + lector.tamano() / 2);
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
