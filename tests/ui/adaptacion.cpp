// The window takes the form of each model: lists, rows, headers, pin boxes
// and banks, and the texts its power-on reset shows.
#include <QCheckBox>
#include <QWheelEvent>

#include "usuario.h"

namespace picaro::prueba {
namespace {

struct Forma {
    const char* modelo;
    std::vector<std::string> nombres, nomre;
    const char* lstatus;
    const char* loption;
    const char* lpB;
    bool filaPA, filaPC, PB67, PAGFSR;
    int bancos;
    int filasmp;
};

// gtest prints a parameter without a printer as its raw bytes.
void PrintTo(const Forma& f, std::ostream* os) { *os << f.modelo; }

const std::vector<std::string> base5x{"INDF", "TMR0", "PCL", "STATUS", "FSR", "PA", "PB"};
const std::vector<std::string> base50x{"INDF", "TMR0", "PCL", "STATUS", "FSR", "OSCCAL", "GPIO"};

std::vector<std::string> mas(std::vector<std::string> v, const char* s) {
    v.push_back(s);
    return v;
}

const Forma formas[] = {
    {"16C54",
     base5x,
     {"PC", "W", "OPTION", "TRISA", "TRISB"},
     "210odZDC",
     "--CSA210",
     "PB",
     true,
     false,
     true,
     false,
     1,
     512},
    {"16C55",
     mas(base5x, "PC"),
     {"PC", "W", "OPTION", "TRISA", "TRISB", "TRISC"},
     "210odZDC",
     "--CSA210",
     "PB",
     true,
     true,
     true,
     false,
     1,
     512},
    {"16C56",
     base5x,
     {"PC", "W", "OPTION", "TRISA", "TRISB"},
     "210odZDC",
     "--CSA210",
     "PB",
     true,
     false,
     true,
     false,
     1,
     1024},
    {"16C57",
     mas(base5x, "PC"),
     {"PC", "W", "OPTION", "TRISA", "TRISB", "TRISC"},
     "210odZDC",
     "--CSA210",
     "PB",
     true,
     true,
     true,
     true,
     4,
     2048},
    {"16C58",
     base5x,
     {"PC", "W", "OPTION", "TRISA", "TRISB"},
     "210odZDC",
     "--CSA210",
     "PB",
     true,
     false,
     true,
     true,
     4,
     2048},
    {"12C508",
     base50x,
     {"PC", "W", "OPTION", "TRIS"},
     "G-0odZDC",
     "WPCSA210",
     "GPIO",
     false,
     false,
     false,
     false,
     1,
     512},
    {"12C509",
     base50x,
     {"PC", "W", "OPTION", "TRIS"},
     "G-0odZDC",
     "WPCSA210",
     "GPIO",
     false,
     false,
     false,
     true,
     2,
     1024},
};

class Adaptacion : public Usuario, public ::testing::WithParamInterface<Forma> {};

TEST_P(Adaptacion, LaVentanaTomaLaFormaDelModelo) {
    const Forma& f = GetParam();
    // Start from another family, so that every rule has to act.
    eligemodelo(f.modelo[1] == '2' ? "16C57" : "12C508");
    eligemodelo(f.modelo);

    EXPECT_EQ(filas("nombres"), f.nombres);
    EXPECT_EQ(filas("nomre"), f.nomre);
    EXPECT_EQ(filas("RE").size(), f.nomre.size());
    EXPECT_EQ(w("nombres")->height(), static_cast<int>(f.nombres.size()) * 12 + 2);
    EXPECT_EQ(w("RE")->height(), w("nomre")->height());
    EXPECT_EQ(w("nomre")->height(), static_cast<int>(f.nomre.size()) * 12 + 2);
    EXPECT_EQ(texto("lstatus"), f.lstatus);
    EXPECT_EQ(texto("loption"), f.loption);
    EXPECT_EQ(texto("lp1"), f.lpB);
    EXPECT_EQ(filas("MP").size(), static_cast<size_t>(f.filasmp));

    for (const char* n : {"lp0", "PA0", "PA3", "BPA", "TRISA"}) EXPECT_EQ(w(n)->isVisible(), f.filaPA) << n;
    for (const char* n : {"lp2", "PC0", "PC7", "BPC", "TRISC"}) EXPECT_EQ(w(n)->isVisible(), f.filaPC) << n;
    for (const char* n : {"PB6", "PB7"}) EXPECT_EQ(w(n)->isVisible(), f.PB67) << n;
    for (const char* n : {"PB0", "PB1", "PB3", "PB4", "PB5"}) EXPECT_TRUE(w(n)->isVisible()) << n;
    EXPECT_EQ(w("PAGFSR")->isVisible(), f.PAGFSR);
    for (int k = 0; k < 4; ++k) {
        const std::string md = "MD" + std::to_string(k), lp = "lpag" + std::to_string(k);
        EXPECT_EQ(w(md.c_str())->isVisible(), k < f.bancos) << md;
        EXPECT_EQ(w(lp.c_str())->isVisible(), k < f.bancos) << lp;
    }
    // TRISB shares the TRIS row on the 12C50x family, under TRISA otherwise.
    const int trisb = w("TRISB")->y(), trisa = w("TRISA")->y();
    EXPECT_EQ(trisb, f.filaPA ? trisa + 12 : trisa);

    EXPECT_EQ(filas("dirmd0").front(), "00");
    EXPECT_EQ(filas("dirmd1").back(), "1F");
}

INSTANTIATE_TEST_SUITE_P(Modelos, Adaptacion, ::testing::ValuesIn(formas),
                         [](const auto& i) { return std::string("PIC") + i.param.modelo; });

TEST_F(Usuario, EncendidoDel16C57) {
    pulsa("por");
    EXPECT_EQ(filas("RE"), (std::vector<std::string>{"7FF", " 00", " 3F", " -F", " FF", " FF"}));
    const std::pair<const char*, const char*> textos[] = {
        {"OPT", "--111111"},   {"STATUS", "00011000"}, {"TRISA", "----1111"},     {"TRISB", "11111111"},
        {"TRISC", "11111111"}, {"BPA", "----0000"},    {"DIRFSR", "00"},          {"PAGFSR", "0"},
        {"INDF", "00"},        {"divtim", "1"},        {"WATCHDOG", "WDT / 128"}, {"SENTIM", "Ext. Des."},
        {"FR", "0"},           {"ciclos", "0"},        {"contawdt", ""},          {"ejecutar", "Ejecu&tar"},
    };
    for (auto [n, t] : textos) EXPECT_EQ(texto(n), t) << n;
    EXPECT_TRUE(w("TOCKI")->isEnabled());
    EXPECT_FALSE(w("WDT")->isEnabled());
    EXPECT_EQ(fila("PIL", 0), "000");
    EXPECT_EQ(fila("MDP", 0), "**");
    EXPECT_EQ(fila("MDP", 3), "18");
    EXPECT_EQ(fila("MDP", 5), "-0");
    // The PC's row is selected and the word editor points at it.
    EXPECT_EQ(w<QListWidget>("MP")->currentRow(), 0x7FF);
    EXPECT_EQ(texto("direc"), "7FF");
    // Bank 0 is the white one.
    EXPECT_NE(w("MD0")->palette().color(QPalette::Base), w("MD1")->palette().color(QPalette::Base));
    EXPECT_EQ(w("MD1")->palette().color(QPalette::Base), w("MD3")->palette().color(QPalette::Base));
}

// What the pointer shows over the buttons, before and after a refresh has
// copied the controls from the logic.
TEST_F(Usuario, LasAyudasDicenLoQueHaceCadaControl) {
    const std::pair<const char*, const char*> ayudas[] = {
        {"eje1", "Ejecutar una instrucción"},        {"PIC", "Selecciona el PIC"},
        {"break", "Poner o quitar punto de parada"}, {"borrarins", "Borrar instrucción"},
        {"Entrarins", "Introducir instrucción"},     {"ejecutar", "Ejecutar de forma continua"},
    };
    for (int vez = 0; vez < 2; ++vez) {
        for (auto [n, t] : ayudas) EXPECT_EQ(w(n)->toolTip().toStdString(), t) << n;
        pulsa("por");
    }
}

TEST_F(Usuario, EncendidoDel12C508) {
    eligemodelo("12C508");
    EXPECT_EQ(texto("OPT"), "11111111");
    EXPECT_EQ(fila("MDP", 5), "70");
    EXPECT_EQ(filas("RE").back(), " 3F");
    EXPECT_EQ(texto("TRISB"), "--111111");
    EXPECT_TRUE(w("fext")->isVisible());
    EXPECT_TRUE(w("CMCLR")->isVisible());
    EXPECT_FALSE(w("MCLR")->isEnabled());
    // GP2 is the T0CKI pin while OPTION selects it.
    EXPECT_FALSE(w("PB2")->isVisible());
}

}  // namespace
}  // namespace picaro::prueba

namespace picaro::prueba {
namespace {

// Typed characters do not choose a model (the focus starts on the combo box,
// so a user may type there by mistake); the arrow keys choose as a click does.
TEST_F(Usuario, EscribirEnElModeloNoLoCambia) {
    auto* pic = w<QComboBox>("PIC");
    pic->setFocus();
    for (const char* t : {"1", "2", "c", "5"}) tecla(pic, t[0] >= 'a' ? t[0] - 32 : t[0], QString::fromLatin1(t));
    EXPECT_EQ(pic->currentText().toStdString(), "16C57");
    EXPECT_EQ(sim().pic().modelo.ultdir, 2047);
    tecla(pic, Qt::Key_Down);
    EXPECT_EQ(pic->currentText().toStdString(), "16C56");
    EXPECT_EQ(sim().pic().modelo.ultdir, 1023);
    EXPECT_EQ(filas("MP").size(), 1024u);
}

// The wheel turned over the model box on its way elsewhere neither takes
// the focus nor chooses a model; once the user went to the box, it chooses.
TEST_F(Usuario, LaRuedaSoloEligeEnElModeloConElFoco) {
    v->activateWindow();
    auto* pic = w<QComboBox>("PIC");
    auto* fuente = w("source");
    clicreal(fuente);
    ASSERT_EQ(QApplication::focusWidget(), fuente);
    ruedareal(pic, -1);
    EXPECT_EQ(QApplication::focusWidget(), fuente);
    EXPECT_EQ(pic->currentText().toStdString(), "16C57");
    EXPECT_EQ(sim().pic().modelo.ultdir, 2047);
    // Back to the box with the keyboard.
    w("VISMP")->setFocus(Qt::TabFocusReason);
    teclareal(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), pic);
    ruedareal(pic, -1);
    EXPECT_EQ(pic->currentText().toStdString(), "16C56");
    EXPECT_EQ(sim().pic().modelo.ultdir, 1023);
}

}  // namespace
}  // namespace picaro::prueba
