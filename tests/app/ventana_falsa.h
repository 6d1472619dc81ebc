#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/ventana.h"

namespace picaro {

// A window that records what the logic asks of it and answers questions and
// dialogs from scripts. Unscripted questions answer Cancel (or OK for an OK
// box) and unscripted dialogs answer an empty path, so a test that forgets to
// script one sees the command abandon rather than hang.
class VentanaFalsa : public Ventana {
public:
    struct Mensaje {
        std::string texto;
        Botones botones;
        bool derecha;
    };

    std::vector<Mensaje> mensajes;
    std::vector<Dialogo> abiertos, guardados;
    std::deque<Respuesta> respuestas;
    std::deque<std::string> rutasabrir, rutasguardar;
    std::vector<std::string> llamadas;  // names of the calls, in order

    int regens = 0, mapas = 0, listas = 0, pitidos = 0, eventos = 0;
    std::vector<int> filas;                    // rows refreshed one by one
    std::vector<std::pair<int, bool>> marcas;  // PC marks drawn / erased
    int seleccionadas = 1;                     // what filasseleccionadas answers
    bool terminado = false;
    std::string textofuente, textolistado;
    int selinicio = 0, sellongitud = 0;
    std::string enfoco;

    // Run inside procesaeventos: a test's way to act in the middle of a run.
    std::function<void()> alprocesar;

    void regen() override { ++regens; }
    void pintamapa() override {
        ++mapas;
        llamadas.push_back("pintamapa");
    }
    void marcapc(int dir, bool borrar) override { marcas.emplace_back(dir, borrar); }
    void rehacelista() override {
        ++listas;
        llamadas.push_back("rehacelista");
    }
    void rehacefila(int dir) override { filas.push_back(dir); }
    int filasseleccionadas() override { return seleccionadas; }
    void adaptamodelo() override { llamadas.push_back("adaptamodelo"); }
    void dimensionalistas() override { llamadas.push_back("dimensionalistas"); }

    Respuesta mensaje(const std::string& texto, Botones botones, bool derecha) override {
        mensajes.push_back({texto, botones, derecha});
        llamadas.push_back("mensaje");
        if (botones == Botones::aceptar) return Respuesta::aceptar;
        if (respuestas.empty()) return Respuesta::cancelar;
        Respuesta r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
    std::string dialogoabrir(const Dialogo& d) override {
        abiertos.push_back(d);
        llamadas.push_back("abrir");
        return saca(rutasabrir);
    }
    std::string dialogoguardar(const Dialogo& d) override {
        guardados.push_back(d);
        llamadas.push_back("guardar");
        return saca(rutasguardar);
    }
    void pitido() override { ++pitidos; }
    void procesaeventos() override {
        ++eventos;
        if (alprocesar) alprocesar();
    }
    const std::string& fuente() override { return textofuente; }
    bool ponfuente(std::string t) override {
        textofuente = std::move(t);
        return true;
    }
    bool ponlistado(std::string t) override {
        textolistado = std::move(t);
        return true;
    }
    void seleccionafuente(int inicio, int longitud) override {
        selinicio = inicio;
        sellongitud = longitud;
    }
    void focofuente() override { enfoco = "source"; }
    void foco(const std::string& control) override { enfoco = control; }
    void termina() override { terminado = true; }

private:
    static std::string saca(std::deque<std::string>& cola) {
        if (cola.empty()) return {};
        std::string s = cola.front();
        cola.pop_front();
        return s;
    }
};

}  // namespace picaro
