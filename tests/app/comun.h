#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/pantalla.h"
#include "app/simulador.h"
#include "asm/codificador.h"
#include "core/modelos.h"
#include "disasm/formato.h"
#include "tests/app/ventana_falsa.h"

namespace picaro {

// The recording window, also noting every row selection the logic shows.
struct VentanaPrueba : VentanaFalsa {
    const Simulador* s = nullptr;
    std::vector<int> seleccionadasmp;
    void seleccionfila() override { seleccionadasmp.push_back(s->filamp()); }
};

// A started simulator over the recording window, with helpers to put a short
// program in memory and to choose a model by name.
struct ConSimulador : ::testing::Test {
    VentanaPrueba v;
    Simulador s{v};
    Pic& p = s.pic();
    Controles& c = s.controles();

    ConSimulador() {
        v.s = &s;
        s.arranque();
    }

    void modelo(const char* nombre) {
        const int pos = buscamodelo(nombre);
        ASSERT_GE(pos, 0) << nombre;
        s.eligemodelo(pos);
    }
    // Instructions from address `dir` on, one per text.
    void programa(std::initializer_list<const char*> lineas, int dir = 0) {
        for (const char* l : lineas) {
            const int16_t w = ensamblarins(l);
            ASSERT_GE(w, 0) << l;
            p.memprog[static_cast<size_t>(dir++)] = w;
        }
    }
    // Power-on reset, then PC at `dir` (as if the reset vector jumped there).
    void desde(int dir) {
        s.por();
        p.pc() = static_cast<int16_t>(dir);
    }
    void pasos(int n) {
        for (int i = 0; i < n; ++i) s.eje1();
    }
    // The chip asleep after OPTION (with W as `option`) and SLEEP at 0 and 1.
    void duerme(int option = 0) {
        programa({"OPTION", "SLEEP"});
        desde(0);
        p.w() = static_cast<int16_t>(option);
        pasos(2);
        ASSERT_TRUE(p.dormido);
    }
    Pantalla texto() const { return pantalla(s.pic(), s.controles()); }
};

}  // namespace picaro
