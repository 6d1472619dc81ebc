#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "app/simulador.h"
#include "app/texto.h"
#include "files/fuente.h"
#include "files/hex.h"
#include "files/informe.h"
#include "files/lineas.h"
#include "files/nombres.h"
#include "importa/importa.h"
#include "placa/esquema.h"

namespace picaro {

namespace {

const std::string filtrohex = "Archivos hexadecimales (*.hex)|*.hex|Todos los archivos (*.*)|*.*";
const std::string filtroasmguardar = "Archivos de ensamblador (*.asm)|*.asm|Todos los archivos (*.*)|*.*";
const std::string filtroasmabrir = "Archivos en ensamblador (*.asm)|*.asm|Todos los archivos (*.*)|*.*";
const std::string filtroplaca = "Placas (*.placa)|*.placa|Todos los archivos (*.*)|*.*";
const std::string preguntasalvar = "Ha sido modificado.\r¿Desea salvarlo?";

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

bool memoriavacia(const Pic& pic) {
    return std::all_of(pic.memprog.begin(), pic.memprog.end(), [](int16_t c) { return c == vacia; });
}

}  // namespace

void Documento::nombra(const std::string& r) {
    ruta = r;
    fich = minusculas(r);
}

std::string Documento::nombre() const { return ruta.empty() ? sinnombre : nomfich(ruta); }

// --- Shared steps ---

void Simulador::muestra(const Informe& informe) {
    for (const Mensaje& m : informe.mensajes) v_.mensaje(m.texto, Botones::aceptar, m.derecha);
}

void Simulador::muestra(const ResultadoCarga& r) {
    for (const Mensaje& m : r.mensajes) v_.mensaje(m.texto, Botones::aceptar, m.derecha);
}

// The labels name the file as it is named on disk, not in the lower case
// the document state compares.
void Simulador::etiqueta(const Documento& d) {
    Control& c = m_.c.*d.etiqueta;
    ponetexto(c, d.nombre());
    if (c.tooltip != d.ruta) {
        c.tooltip = d.ruta;
        sucio_ = true;
    }
    avisa();
}

void Simulador::vaciamemoria() {
    m_.pic.memprog.fill(vacia);
    m_.pic.marcasbreak.fill(0);
    origen_.olvida();
    m_.pic.ejecutadas.fill(0);
    nuevahistoria();
}

// A Cancel answer (or a box closed without an answer) abandons the command;
// a box without Cancel can only go on.
bool Simulador::pregunta(Documento& d, const std::string& texto, Botones botones, void (Simulador::*salva)()) {
    if (!d.modificado) return true;
    const Respuesta r = v_.mensaje(texto, botones, false);
    if (r == Respuesta::si) {
        (this->*salva)();
        return true;
    }
    return r == Respuesta::no || botones != Botones::sinocancelar;
}

// A document without a file is named as its label names it.
std::string Simulador::nombrepregunta(const Documento& d) { return d.ruta.empty() ? sinnombre : d.ruta; }

bool Simulador::preguntahex(Botones botones) {
    return pregunta(hex_, nombrepregunta(hex_) + " (HEX)\r" + preguntasalvar, botones, &Simulador::salvar);
}

bool Simulador::preguntaplaca(Botones botones) {
    return pregunta(placa_, nombrepregunta(placa_) + " (PLACA)\r" + preguntasalvar, botones, &Simulador::salvarplaca);
}

bool Simulador::preguntaasm(Botones botones, bool borrando) {
    const std::string nombre = nombrepregunta(asm_);
    const std::string texto =
        borrando ? nombre + " (ASM) ha sido modificado.\r¿Desea salvarlo?" : nombre + " (ASM)\r" + preguntasalvar;
    return pregunta(asm_, texto, botones, &Simulador::salvarasm);
}

// The save dialog with its replace question; the chosen path, or empty when
// the command is abandoned.
std::string Simulador::eligeguardar(const std::string& filtro, const std::string& extension, const std::string& ruta) {
    for (;;) {
        const std::string elegida = v_.dialogoguardar({filtro, extension, ruta});
        if (elegida.empty()) return {};
        // Names differing only in case are distinct files here, so the question
        // is skipped only for the document's own file, not for its lower case.
        if (mismofichero(elegida, ruta) || !existe(elegida)) return elegida;
        const Respuesta r = v_.mensaje(elegida + " ya existe.\r¿Desea reemplazarlo?", Botones::sinocancelar, false);
        if (r == Respuesta::si) return elegida;
        if (r != Respuesta::no) return {};
    }
}

// The save of a document: the dialog with its question, then the write;
// the document takes the chosen name, and loses its mark when the whole file
// was written. False when the user abandoned it.
template <class Escribe>
bool Simulador::guarda(Documento& d, const std::string& filtro, const std::string& extension, Escribe escribe) {
    const std::string ruta = eligeguardar(filtro, extension, d.ruta);
    if (ruta.empty()) return false;
    d.nombra(ruta);
    const Informe informe = escribe(d.ruta);
    muestra(informe);
    etiqueta(d);
    return informe.completo;
}

// --- HEX document ---

void Simulador::borrar() {
    if (!preguntahex(Botones::sinocancelar)) return;
    hex_.modificado = false;
    hex_.olvida();
    vaciamemoria();
    etiqueta(hex_);
    listaprog();
    por();
    releeins();
}

void Simulador::cargahex(const std::string& ruta, bool conservada, const std::string& nombre) {
    hex_.nombra(ruta);
    etiqueta(hex_);
    origen_.olvida();
    if (!ruta.empty()) {
        InformeCarga r = carga(hex_.ruta, nombre, m_.pic);
        cargado_ = {r.fin,
                    std::move(r.mensajes),
                    r.lectura,
                    r.lineaparada,
                    r.direccionparada,
                    r.configuracion,
                    false,
                    {},
                    r.masalla,
                    {}};
        muestra(cargado_);
    }
    hex_.modificado = conservada;
    nuevahistoria();
    listaprog();
    por();
    if (!ruta.empty() && cargado_.configuracion) aplicaconfiguracion(*cargado_.configuracion);
    releeins();
    avisa();
}

// The configuration word as the chip reads it, set on the boxes a user would
// tick (each only while it is unlocked): WDTE is bit 2 on every model; a
// model with a choice of MCLR pin has MCLRE at bit 4, and one with an
// internal oscillator selects it as FOSC = 10.
void Simulador::aplicaconfiguracion(int palabra) {
    if (m_.c.WATCHDOG.marcado != ((palabra & 0x004) != 0)) watchdog((palabra & 0x004) != 0);
    if (m_.pic.modelo.pinmclr >= 0 && m_.c.CMCLR.marcado != ((palabra & 0x010) != 0)) cmclr((palabra & 0x010) != 0);
    if (m_.pic.modelo.pinesreloj != 0 && m_.c.fext.marcado != ((palabra & 0x003) != 0x002))
        fextclick((palabra & 0x003) != 0x002);
}

void Simulador::cargar() {
    if (!preguntahex(Botones::sinocancelar)) return;
    bool borra = false, conservada = false;
    if (!memoriavacia(m_.pic)) {
        borra = v_.mensaje("¿Desea borrar la memoria de programa?", Botones::sino, false) == Respuesta::si;
        conservada = !borra;
    }
    // Nothing is discarded before a file is chosen: a cancelled dialog
    // leaves the program, its name and the chip as they were.
    const std::string ruta = v_.dialogoabrir({filtrohex, "hex", ""});
    if (ruta.empty()) return;
    if (borra) vaciamemoria();
    cargahex(ruta, conservada, ruta);
}

void Simulador::salvar() {
    if (guarda(hex_, filtrohex, "hex", [&](const std::string& r) { return salva(r, m_.pic); })) hex_.modificado = false;
}

// The translation cannot be read back as this program: the document stays
// as modified as it was.
void Simulador::salvar16c84() {
    guarda(hex_, filtrohex, "hex", [&](const std::string& r) { return salvahxx(r, m_.pic); });
}

// --- ASM document ---

void Simulador::fuentecambia() {
    origen_.fuentecambiada();
    olvidaleida();
    if (v_.hayfuente()) asm_.modificado = true;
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
bool Simulador::ponfuentetexto(std::string texto) {
    if (texto == v_.fuente()) return true;
    const bool puesto = v_.ponfuente(std::move(texto));
    fuentecambia();
    return puesto;
}

void Simulador::borrarasm() {
    if (!preguntaasm(Botones::sinocancelar, true)) return;
    asm_.modificado = false;
    asm_.olvida();
    etiqueta(asm_);
    ponfuentetexto("");
    olvidaleida();
    fuentelatin1_ = false;
    v_.ponlistado("");
}

std::string Simulador::bytesfuente(const std::string& texto) const {
    std::string latin1;
    if (fuentelatin1_ && utf8alatin1(texto, latin1)) return latin1;
    return texto;
}

// A source in gpasm's language, converted into a new document: the file it
// came from is never the one a later save writes. The model the source names
// is chosen, and its __CONFIG ticks the boxes. False when it cannot be
// converted: the messages say why, with their lines.
bool Simulador::convierte(const std::string& texto, const std::string& nombre,
                          std::vector<MensajeImportacion>& errores) {
    const int actual = buscamodelo(m_.pic.modelo.nombre);
    std::vector<std::string> incluidos;
    const auto lee = [&incluidos](const std::string& ruta) {
        incluidos.push_back(ruta);
        return leetexto(ruta);
    };
    Importacion r = importa(texto, nombre, actual, lee);
    if (!r.correcto()) {
        std::string m = "No se puede convertir:";
        // A box of a few lines: a source of another language altogether
        // could give one message per line.
        constexpr size_t maximo = 10;
        for (size_t i = 0; i < r.errores.size() && i < maximo; ++i)
            m += "\r" + nomfich(r.errores[i].fichero) + ":" + std::to_string(r.errores[i].linea) + ": " +
                 r.errores[i].texto;
        if (r.errores.size() > maximo) m += "\r(y " + std::to_string(r.errores.size() - maximo) + " más)";
        v_.mensaje(m, Botones::aceptar, false);
        errores = std::move(r.errores);
        return false;
    }
    asm_.olvida();
    etiqueta(asm_);
    std::string convertido = r.texto;
    if (convertido.ends_with("\r\n")) convertido.resize(convertido.size() - 2);
    fuentelatin1_ = !esutf8(convertido);
    if (fuentelatin1_) convertido = latin1autf8(convertido);
    ponfuentetexto(convertido);
    asm_.modificado = true;
    cargado_ = {};
    cargado_.convertida = true;
    cargado_.incluidos = std::move(incluidos);
    if (r.modelodefuente && r.modelo != actual) {
        // The model is locked after a step: changing it takes a power-on
        // reset, which the user is asked for.
        if (!m_.c.PIC.habilitado &&
            v_.mensaje("El programa es para el " + std::string(modelos[static_cast<size_t>(r.modelo)].nombre) +
                           ". ¿Cambiar de modelo? (reset de encendido)",
                       Botones::sino, false) == Respuesta::si)
            por();
        if (m_.c.PIC.habilitado) eligemodelo(r.modelo);
    }
    if (r.configuracion) aplicaconfiguracion(*r.configuracion);
    return true;
}

void Simulador::cargafuente(const std::string& ruta, const std::string& nombre) {
    asm_.nombra(ruta);
    olvidaleida();
    fuentelatin1_ = false;
    if (!ruta.empty()) {
        InformeFuente informe = cargaasm(asm_.ruta);
        std::vector<MensajeImportacion> errores;
        if (informe.completo && esgpasm(informe.texto) &&
            v_.mensaje(std::string(preguntagpasm), Botones::sino, false) == Respuesta::si &&
            convierte(informe.texto, nombre.empty() ? asm_.ruta : nombre, errores))
            return;
        // Bytes that are no UTF-8 are taken for Latin-1, which every byte is.
        fuentelatin1_ = !esutf8(informe.texto);
        // The text read goes into the box without a copy; what the box then
        // holds is compared with it by size and hash.
        std::string caja = fuentelatin1_ ? latin1autf8(informe.texto) : std::move(informe.texto);
        const size_t tamano = caja.size();
        const size_t huella = std::hash<std::string_view>{}(caja);
        if (!ponfuentetexto(std::move(caja))) {
            // The user cancelled while the box filled: nothing was loaded.
            fuentelatin1_ = false;
            asm_.olvida();
            etiqueta(asm_);
            asm_.modificado = false;
            return;
        }
        cargado_ = {informe.completo ? FinCarga::codigofin : FinCarga::error,
                    std::move(informe.mensajes),
                    !informe.completo,
                    0,
                    -1,
                    std::nullopt,
                    false,
                    std::move(errores),
                    false,
                    {}};
        muestra(cargado_);
        if (informe.completo) {
            leida_.forma = informe.forma;
            leida_.bytes = std::move(informe.original);
            // The box may hold the text otherwise than it was read: then
            // the file's bytes are kept as read.
            const std::string& vista = v_.fuente();
            if (vista.size() != tamano || std::hash<std::string_view>{}(vista) != huella) {
                if (leida_.forma != Forma::otra) {
                    // The text read went into the box: read it again.
                    if (!fuentelatin1_) informe.texto = cargaasm(asm_.ruta).texto;
                    leida_.bytes = bytesdeforma(informe.texto, leida_.forma);
                }
                leida_.forma = Forma::otra;
            }
            leida_.intacta = true;
        }
    }
    etiqueta(asm_);
    asm_.modificado = false;
}

void Simulador::cargarasm() {
    if (!preguntaasm(Botones::sinocancelar)) return;
    // Nothing is discarded before a file is chosen: a cancelled dialog
    // leaves the typed work, its name and its mark as they were.
    const std::string ruta = v_.dialogoabrir({filtroasmabrir, "asm", ""});
    if (ruta.empty()) return;
    ponfuentetexto("");
    cargafuente(ruta);
}

void Simulador::salvarasm() {
    const auto escribe = [&](const std::string& r) {
        const std::string texto = bytesfuente(v_.fuente());
        if (!leida_.intacta || leida_.forma == Forma::crlf) return salvaasm(r, texto);
        if (leida_.forma == Forma::otra) return salvabytes(r, leida_.bytes);
        return salvabytes(r, bytesdeforma(texto, leida_.forma));
    };
    if (guarda(asm_, filtroasmguardar, "asm", escribe)) asm_.modificado = false;
}

// --- Board document ---

namespace {

// Where the parts sit in the panel goes after them, as comments the board's
// reader skips: "# sitio ROJO 40 120".
constexpr std::string_view marcasitio = "# sitio ";

std::vector<Simulador::Sitio> leesitios(const std::string& texto) {
    std::vector<Simulador::Sitio> r;
    size_t i = 0;
    while (i < texto.size()) {
        size_t fin = texto.find('\n', i);
        if (fin == std::string::npos) fin = texto.size();
        std::string_view l(texto.data() + i, fin - i);
        if (l.ends_with('\r')) l.remove_suffix(1);
        if (l.starts_with(marcasitio)) {
            l.remove_prefix(marcasitio.size());
            std::string nombre(l.substr(0, l.find(' ')));
            int x = -1, y = -1;
            if (std::sscanf(std::string(l).c_str() + nombre.size(), " %d %d", &x, &y) == 2 && x >= 0 && y >= 0 &&
                x < 100000 && y < 100000)
                r.push_back({std::move(nombre), x, y});
        }
        i = fin + 1;
    }
    return r;
}

}  // namespace

void Simulador::cargaplaca(const std::string& ruta) {
    const std::optional<std::string> texto = leetexto(ruta);
    if (!texto) {
        v_.mensaje(nomfich(ruta) + ": " + std::string(errorlectura), Botones::aceptar, false);
        return;
    }
    LecturaPlaca l = leeplaca(*texto, m_.pic.modelo);
    if (l.error) {
        v_.mensaje(textoerrorplaca(nomfich(ruta), *l.error), Botones::aceptar, false);
        return;
    }
    placa_.nombra(ruta);
    esquema_ = std::move(l.esquema);
    sitios_ = leesitios(*texto);
    montaplaca();
    placa_.modificado = false;
    etiqueta(placa_);
}

void Simulador::cargarplaca() {
    if (!preguntaplaca(Botones::sinocancelar)) return;
    const std::string ruta = v_.dialogoabrir({filtroplaca, "placa", ""});
    if (ruta.empty()) return;
    cargaplaca(ruta);
}

void Simulador::abreplaca(const std::string& ruta) {
    if (ruta.empty() || !preguntaplaca(Botones::sinocancelar)) return;
    cargaplaca(ruta);
}

void Simulador::salvarplaca() {
    const auto escribe = [&](const std::string& r) {
        std::string texto = escribeplaca(esquema_, m_.pic.modelo);
        for (const Sitio& s : sitios_)
            if (esquema_.busca(s.nombre))
                texto +=
                    std::string(marcasitio) + s.nombre + " " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
        return salvabytes(r, texto);
    };
    if (guarda(placa_, filtroplaca, "placa", escribe)) placa_.modificado = false;
}

void Simulador::borrarplaca() {
    if (!preguntaplaca(Botones::sinocancelar)) return;
    placa_.olvida();
    esquema_ = {};
    sitios_.clear();
    montaplaca();
    placa_.modificado = false;
    etiqueta(placa_);
}

// --- Ending ---

void Simulador::fin() {
    if (!preguntahex(Botones::sinocancelar)) return;
    if (!preguntaasm(Botones::sinocancelar)) return;
    if (!preguntaplaca(Botones::sinocancelar)) return;
    // A run in progress would keep the event loop alive past the end.
    if (m_.pic.ejecutando) para();
    v_.termina();
}

// The questions offer Cancel as fin's do: closing the window must not be
// the one way to lose work by a key press (Escape) or by closing a box.
bool Simulador::cierre() {
    if (m_.pic.ejecutando) para();
    return preguntahex(Botones::sinocancelar) && preguntaasm(Botones::sinocancelar) &&
           preguntaplaca(Botones::sinocancelar);
}

// A file named on the command line, opened as if chosen in the load dialog,
// as program memory or as source as its name or its first bytes tell; a
// .placa file is the board's.
void Simulador::abreinicial(const std::string& ruta) {
    if (ruta.empty()) return;
    std::error_code ec;
    std::string completa = std::filesystem::absolute(ruta, ec).string();
    if (ec) completa = ruta;
    std::string extension = std::filesystem::path(completa).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (extension == ".placa") abreplaca(completa);
    else if (clasefichero(completa, completa) == Clase::hex) abrehex(completa, completa);
    else abrefuente(completa);
}

void Simulador::abrehex(const std::string& ruta, const std::string& nombre) {
    if (ruta.empty() || !preguntahex(Botones::sinocancelar)) return;
    cargahex(ruta, !memoriavacia(m_.pic), nombre);
}

void Simulador::abrefuente(const std::string& ruta, const std::string& nombre) {
    if (ruta.empty() || !preguntaasm(Botones::sinocancelar)) return;
    ponfuentetexto("");
    cargafuente(ruta, nombre);
}

}  // namespace picaro
