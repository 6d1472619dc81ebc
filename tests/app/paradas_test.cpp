// Data stops in the simulator's runs against the plain step of the
// reference: on every model, through INDF and in banked RAM, a run with a
// stop ends after the very step where the reference sees the condition turn
// true (or its register written), with the same chip.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tests/app/comun.h"
#include "tests/core/referencia.h"

namespace picaro {
namespace {

struct Paradas : ConSimulador {};

Condicion lee(const std::string& t, const Pic& p) {
    auto c = leecondicion(t, p.modelo, {});
    EXPECT_TRUE(std::holds_alternative<Condicion>(c)) << t << ": " << std::get<std::string>(c);
    return std::get<Condicion>(c);
}

// The step (from 1) after which the reference first meets one of `c`, and
// which (its index); {0, -1} when none does within n steps.
std::pair<int64_t, int> referencia(Pic r, const std::vector<Condicion>& c, int64_t n) {
    const prueba::Ajustes e{4000, false, 0};
    std::vector<bool> antes;
    for (const Condicion& x : c) antes.push_back(x.cumple(r));
    for (int64_t i = 1; i <= n; ++i) {
        const int a = escribe(r, r.memprog[static_cast<size_t>(r.pc() & 2047)]);
        prueba::paso(r, e);
        int disparo = -1;
        for (size_t k = 0; k < c.size(); ++k) {
            if (c[k].op == Condicion::Operador::escrito) {
                if (disparo < 0 && a >= 0 && c[k].escrituras(r.modelo)[static_cast<size_t>(a)])
                    disparo = static_cast<int>(k);
                continue;
            }
            const bool ahora = c[k].cumple(r);
            if (ahora && !antes[k] && disparo < 0) disparo = static_cast<int>(k);
            antes[k] = ahora;
        }
        if (disparo >= 0) return {i, disparo};
    }
    return {0, -1};
}

// Programs that change what the stops read in every way a run does: FSR
// walking the banks with INDF, W and STATUS by literals, results and INDF
// reaching files 0..7, Timer 0 through the prescaler and written, PC.
struct Programa {
    std::vector<const char*> lineas;
    std::vector<std::vector<const char*>> paradas;  // each run's stops, ORed
};

const Programa programas[] = {
    {{"MOVLW 10", "MOVWF 04", "INCF 00,1", "INCF 12,1", "MOVF 12,0", "MOVWF 06", "MOVLW 20", "ADDWF 04,1", "BSF 04,4",
      "MOVWF 07", "GOTO 002"},
     {{"F10=7"},
      {"F12>40"},
      {"B0:10=5"},
      {"B1:12=9"},
      {"B3:10=2"},
      {"escrito F12"},
      {"escrito F10"},
      {"F06.1=1"},
      {"W=21"},
      {"TMR0=80"},
      {"STATUS.2=1"},
      {"F12≠0"},
      {"F10<3"},
      {"FSR=F0"},
      {"F07=9"},
      {"F05.2=1"},
      {"F10=9", "W=30", "escrito F06"}}},
    // W and STATUS: literals, results to W, INDF reaching PORTB and
    // STATUS (the step's own routine), CLRWDT showing /TO and /PD, a table.
    {{"MOVLW 06",  "MOVWF 04",  "MOVLW 5A", "XORWF 10,0", "IORLW 01",  "MOVWF 11",   "DECF 11,1",
      "RLF 12,1",  "MOVF 00,0", "MOVLW 03", "MOVWF 04",   "BSF 00,0",  "SWAPF 00,0", "CLRWDT",
      "INCF 10,1", "CALL 012",  "GOTO 000", "NOP",        "MOVF 10,0", "ANDLW 03",   "ADDWF 02,1",
      "RETLW 11",  "RETLW 22",  "RETLW 33", "RETLW 44"},
     {{"W=0"},
      {"W=33"},
      {"W>F0"},
      {"W.7=1"},
      {"W<2"},
      {"STATUS=19"},
      {"STATUS.0=1"},
      {"STATUS.2=0"},
      {"STATUS≠18"},
      {"F11=0", "W=44"},
      {"PCL=13"},
      {"PCL>15"},
      {"F10=FF", "STATUS.1=1", "W=22"}}},
    // Timer 0 by the instruction clock through 1:4, cleared now and then,
    // skipping values with the two cycles of GOTO and CALL.
    {{"MOVLW 01", "OPTION", "NOP", "INCF 10,1", "BTFSC 10,5", "CLRF 01", "CALL 008", "GOTO 002", "BTFSS 01,6",
      "RETLW 0", "MOVLW 3", "MOVWF 01", "RETLW 1"},
     {{"TMR0=FF"},
      {"TMR0=3"},
      {"TMR0>80"},
      {"TMR0<2"},
      {"TMR0≠0"},
      {"TMR0.3=1"},
      {"TMR0=40", "W=1"},
      {"escrito TMR0"},
      {"PCL=9"}}},
    // A program that runs off its end across empty cells, which change PC alone.
    {{"INCF 10,1", "MOVF 10,0"}, {{"PCL=80"}, {"F10=2"}, {"PCL=1", "W=5"}, {"W=2"}}},
};

TEST_F(Paradas, ComoElPasoDeReferenciaEnCadaModelo) {
    for (const Modelo& m : modelos) {
        for (const Programa& prog : programas) {
            for (const auto& textos : prog.paradas) {
                SCOPED_TRACE(std::string(m.nombre) + " " + prog.lineas[0] + " " + textos[0]);
                s.por();  // the model can be chosen again
                modelo(std::string(m.nombre).c_str());
                ASSERT_EQ(p.modelo.nombre, m.nombre);
                p.memprog.fill(vacia);
                for (size_t i = 0; i < prog.lineas.size(); ++i) programa({prog.lineas[i]}, static_cast<int>(i));
                desde(0);
                for (auto& b : p.regbanco) b.fill(0);
                bool puesta = true;
                for (const char* t : textos) puesta = puesta && !(t[0] == 'B' && t[1] - '0' >= m.bancos);
                if (!puesta) continue;
                std::vector<Condicion> c;
                for (const char* t : textos) c.push_back(lee(t, p));
                const Pic antes = p;
                const auto [meta, cual] = referencia(antes, c, 5000);
                s.ponparadas(c);
                const int64_t hechos = s.avanzavarios(5000);
                EXPECT_EQ(hechos, meta == 0 ? 5000 : meta);
                EXPECT_EQ(s.disparada(), cual);
                // The same steps one by one end on the same chip.
                Pic r = antes;
                for (int64_t i = 0; i < hechos; ++i) prueba::paso(r, prueba::Ajustes{4000, false, 0});
                EXPECT_EQ(p.regfich, r.regfich);
                EXPECT_EQ(p.regbanco, r.regbanco);
                EXPECT_EQ(p.regesp, r.regesp);
                EXPECT_EQ(p.contciclos, r.contciclos);
                EXPECT_EQ(p.contpre, r.contpre);
            }
        }
    }
}

// A comparison already true when the run starts waits until it has been
// false; the steps and the continuous run stop at their next firing.
TEST_F(Paradas, UnaCondicionYaCiertaNoParaAlEmpezar) {
    programa({"INCF 10,1", "GOTO 000"});
    desde(0);
    p.regfich[0x10] = 5;
    s.ponparadas({lee("F10=5", p)});
    EXPECT_EQ(s.avanzavarios(1000), 511);  // 256 increments later
    EXPECT_EQ(p.regfich[0x10], 5);
    EXPECT_EQ(s.disparada(), 0);
    s.ponparadas({});
    EXPECT_EQ(s.avanzavarios(1000), 1000);
}

}  // namespace
}  // namespace picaro
