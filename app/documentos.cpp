#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/simulador.h"
#include "files/fuente.h"
#include "files/hex.h"
#include "files/informe.h"

namespace picaro {

namespace {

const std::string filtrohex = "Archivos hexadecimales (*.hex)|*.hex|Todos los archivos (*.*)|*.*";
const std::string filtroasmguardar = "Archivos de ensamblador (*.asm)|*.asm|Todos los archivos (*.*)|*.*";
const std::string filtroasmabrir = "Archivos en ensamblador (*.asm)|*.asm|Todos los archivos (*.*)|*.*";
const std::string sinnombre = "[sin nombre]";
const std::string pregunta = "Ha sido modificado.\r¿Desea salvarlo?";

// Lower case of a UTF-8 path: ASCII letters and the accented capitals of
// Latin-1 (U+00C0..U+00DE but the sign U+00D7), which cover Spanish names.
std::string minusculas(const std::string& s) {
    std::string r = s;
    for (size_t i = 0; i < r.size(); ++i) {
        const auto c = static_cast<unsigned char>(r[i]);
        if (c >= 'A' && c <= 'Z') {
            r[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < r.size()) {
            const auto d = static_cast<unsigned char>(r[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) r[i + 1] = static_cast<char>(d + 32);
            ++i;
        }
    }
    return r;
}

bool existe(const std::string& ruta) {
    std::error_code ec;
    return std::filesystem::exists(ruta, ec);
}

// The chosen path names the document's own file: the same spelling, or
// another spelling of the same file (a case-insensitive file system, a link).
bool mismofichero(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (b.empty()) return false;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

bool memoriavacia(const Pic& pic) {
    return std::all_of(pic.memprog.begin(), pic.memprog.end(), [](int16_t c) { return c == vacia; });
}


}  // namespace

// --- Shared steps ---

void Simulador::muestra(const Informe& informe) {
    for (const Mensaje& m : informe.mensajes) v_.mensaje(m.texto, Botones::aceptar, m.derecha);
}

// The labels name the file as it is named on disk, not in the lower case
// the document state compares.
void Simulador::etiquetahex() {
    ponetexto(c_.FILHEX, rutahex_.empty() ? sinnombre : nomfich(rutahex_));
    if (c_.FILHEX.tooltip != rutahex_) {
        c_.FILHEX.tooltip = rutahex_;
        sucio_ = true;
    }
    avisa();
}

void Simulador::etiquetaasm() {
    ponetexto(c_.FILASM, rutaasm_.empty() ? sinnombre : nomfich(rutaasm_));
    if (c_.FILASM.tooltip != rutaasm_) {
        c_.FILASM.tooltip = rutaasm_;
        sucio_ = true;
    }
    avisa();
}

void Simulador::vaciamemoria() {
    pic_.memprog.fill(vacia);
    pic_.marcasbreak.fill(0);
}

// A Cancel answer (or a box closed without an answer) abandons the command;
// a box without Cancel can only go on.
bool Simulador::preguntahex(Botones botones) {
    if (!modhex_) return true;
    const Respuesta r = v_.mensaje(rutahex_ + " (HEX)\r" + pregunta, botones, false);
    if (r == Respuesta::si) {
        salvar();
        return true;
    }
    return r == Respuesta::no || botones != Botones::sinocancelar;
}

bool Simulador::preguntaasm(Botones botones, bool borrando) {
    if (!modasm_) return true;
    const std::string texto = borrando ? rutaasm_ + " (ASM) ha sido modificado.\r¿Desea salvarlo?"
                                       : rutaasm_ + " (ASM)\r" + pregunta;
    const Respuesta r = v_.mensaje(texto, botones, false);
    if (r == Respuesta::si) {
        salvarasm();
        return true;
    }
    return r == Respuesta::no || botones != Botones::sinocancelar;
}

// The save dialog with its replace question; the chosen path, or empty when
// the command is abandoned.
std::string Simulador::eligeguardar(const std::string& filtro, const std::string& extension,
                                    const std::string& ruta) {
    for (;;) {
        const std::string elegida = v_.dialogoguardar({filtro, extension, ruta});
        if (elegida.empty()) return {};
        // Names differing only in case are distinct files here, so the question
        // is skipped only for the document's own file, not for its lower case.
        if (mismofichero(elegida, ruta) || !existe(elegida)) return elegida;
        const Respuesta r =
            v_.mensaje(elegida + " ya existe.\r¿Desea reemplazarlo?", Botones::sinocancelar, false);
        if (r == Respuesta::si) return elegida;
        if (r != Respuesta::no) return {};
    }
}

// --- HEX document ---

void Simulador::borrar() {
    if (!preguntahex(Botones::sinocancelar)) return;
    modhex_ = false;
    fichhex_.clear();
    rutahex_.clear();
    vaciamemoria();
    etiquetahex();
    listaprog();
    por();
}

void Simulador::cargahex(const std::string& ruta, bool conservada) {
    rutahex_ = ruta;
    fichhex_ = minusculas(ruta);
    etiquetahex();
    if (!ruta.empty()) muestra(carga(rutahex_, rutahex_, pic_));
    modhex_ = conservada;
    listaprog();
    por();
}

void Simulador::cargar() {
    if (!preguntahex(Botones::sinocancelar)) return;
    bool conservada = false;
    if (!memoriavacia(pic_)) {
        if (v_.mensaje("¿Desea borrar la memoria de programa?", Botones::sino, false) == Respuesta::si)
            vaciamemoria();
        else
            conservada = true;
    }
    cargahex(v_.dialogoabrir({filtrohex, "hex", ""}), conservada);
}

void Simulador::salvar() {
    const std::string ruta = eligeguardar(filtrohex, "hex", rutahex_);
    if (ruta.empty()) return;
    rutahex_ = ruta;
    fichhex_ = minusculas(ruta);
    const Informe informe = salva(rutahex_, pic_);
    muestra(informe);
    etiquetahex();
    if (informe.completo) modhex_ = false;
}

void Simulador::salvar16c84() {
    const std::string ruta = eligeguardar(filtrohex, "hex", rutahex_);
    if (ruta.empty()) return;
    rutahex_ = ruta;
    fichhex_ = minusculas(ruta);
    muestra(salvahxx(rutahex_, pic_));
    etiquetahex();
}

// --- ASM document ---

void Simulador::fuentecambia() {
    olvidaleida();
    if (!v_.fuente().empty()) modasm_ = true;
}

// While the text is the one read from the file, a save writes the file's own
// bytes back (its line ends, its byte-order mark, a last line without an
// end), not the text with CR LF.
void Simulador::olvidaleida() {
    if (!leida_.intacta) return;
    leida_.intacta = false;
    std::string().swap(leida_.bytes);
}

// The program's own change of the source text runs the change rule, unless
// the text stays as it was.
void Simulador::ponfuentetexto(const std::string& texto) {
    if (texto == v_.fuente()) return;
    v_.ponfuente(texto);
    fuentecambia();
}

void Simulador::borrarasm() {
    if (!preguntaasm(Botones::sinocancelar, true)) return;
    modasm_ = false;
    fichasm_.clear();
    rutaasm_.clear();
    etiquetaasm();
    ponfuentetexto("");
    olvidaleida();
    v_.ponlistado("");
}

void Simulador::cargafuente(const std::string& ruta) {
    rutaasm_ = ruta;
    fichasm_ = minusculas(ruta);
    olvidaleida();
    if (!ruta.empty()) {
        InformeFuente informe = cargaasm(rutaasm_);
        ponfuentetexto(informe.texto);
        muestra(informe);
        if (informe.completo) {
            leida_.forma = informe.forma;
            leida_.bytes = std::move(informe.original);
            // The box may hold the text otherwise than it was read (bytes
            // that are no UTF-8): then the file's bytes are kept as read.
            if (v_.fuente() != informe.texto) {
                if (leida_.forma != Forma::otra)
                    leida_.bytes = informe.texto + (leida_.forma == Forma::crlf ? "\r\n" : "");
                leida_.forma = Forma::otra;
            }
            leida_.intacta = true;
        }
    }
    etiquetaasm();
    modasm_ = false;
}

void Simulador::cargarasm() {
    if (!preguntaasm(Botones::sinocancelar)) return;
    ponfuentetexto("");
    cargafuente(v_.dialogoabrir({filtroasmabrir, "asm", ""}));
}

void Simulador::salvarasm() {
    const std::string ruta = eligeguardar(filtroasmguardar, "asm", rutaasm_);
    if (ruta.empty()) return;
    rutaasm_ = ruta;
    fichasm_ = minusculas(ruta);
    const std::string texto = v_.fuente();
    Informe informe;
    if (!leida_.intacta || leida_.forma == Forma::crlf)
        informe = salvaasm(rutaasm_, texto);
    else
        informe = salvabytes(rutaasm_, leida_.forma == Forma::sinsalto ? std::string_view(texto) : leida_.bytes);
    muestra(informe);
    etiquetaasm();
    if (informe.completo) modasm_ = false;
}

// --- Ending ---

void Simulador::fin() {
    if (!preguntahex(Botones::sinocancelar)) return;
    if (!preguntaasm(Botones::sinocancelar)) return;
    // A run in progress would keep the event loop alive past the end.
    if (pic_.ejecutando) para();
    v_.termina();
}

// The questions offer Cancel as fin's do: closing the window must not be
// the one way to lose work by a key press (Escape) or by closing a box.
bool Simulador::cierre() {
    if (pic_.ejecutando) para();
    return preguntahex(Botones::sinocancelar) && preguntaasm(Botones::sinocancelar);
}

// A file named on the command line, opened as if chosen in the load dialog:
// ".hex" (any case) is program memory, anything else source text.
void Simulador::abreinicial(const std::string& ruta) {
    if (ruta.empty()) return;
    std::error_code ec;
    std::string completa = std::filesystem::absolute(ruta, ec).string();
    if (ec) completa = ruta;
    const std::string minus = minusculas(completa);
    if (minus.size() >= 4 && minus.compare(minus.size() - 4, 4, ".hex") == 0) {
        if (!preguntahex(Botones::sinocancelar)) return;
        cargahex(completa, !memoriavacia(pic_));
    } else {
        if (!preguntaasm(Botones::sinocancelar)) return;
        ponfuentetexto("");
        cargafuente(completa);
    }
}

}  // namespace picaro
