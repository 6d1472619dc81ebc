// The window's list of data stops: typed, removed, ticked on and off; the
// run watches the ticked ones and says which stopped it.
#include <variant>

#include "app/simulador.h"

namespace picaro {

void Simulador::ponetextoparada(const std::string& texto) { m_.c.nuevaparada.texto = texto; }

void Simulador::anadeparada() {
    auto c = leecondicion(m_.c.nuevaparada.texto, m_.pic.modelo, simbolos_);
    if (const auto* e = std::get_if<std::string>(&c)) {
        v_.mensaje(*e, Botones::aceptar, false);
        return;
    }
    paradas_.push_back({m_.c.nuevaparada.texto, std::get<Condicion>(std::move(c)), true});
    ponetexto(m_.c.nuevaparada, "");
    paradaelegida_ = static_cast<int>(paradas_.size()) - 1;
    habilita(m_.c.quitarparada, true);
    vigilaparadas();
    v_.paradascambian();
    avisa();
}

void Simulador::paradaclick(int fila) {
    paradaelegida_ = fila >= 0 && fila < static_cast<int>(paradas_.size()) ? fila : -1;
    habilita(m_.c.quitarparada, paradaelegida_ >= 0);
    avisa();
}

void Simulador::quitaparada() {
    if (paradaelegida_ < 0) return;
    paradas_.erase(paradas_.begin() + paradaelegida_);
    paradaelegida_ =
        paradaelegida_ < static_cast<int>(paradas_.size()) ? paradaelegida_ : static_cast<int>(paradas_.size()) - 1;
    habilita(m_.c.quitarparada, paradaelegida_ >= 0);
    vigilaparadas();
    v_.paradascambian();
    avisa();
}

void Simulador::activaparada(int fila, int marca) {
    if (fila < 0 || fila >= static_cast<int>(paradas_.size())) return;
    paradas_[static_cast<size_t>(fila)].activa = marca != 0;
    vigilaparadas();
}

// The run watches the ticked stops.
void Simulador::vigilaparadas() {
    std::vector<Condicion> c;
    entradavigia_.clear();
    for (size_t i = 0; i < paradas_.size(); ++i)
        if (paradas_[i].activa) {
            c.push_back(paradas_[i].condicion);
            entradavigia_.push_back(static_cast<int>(i));
        }
    ponparadas(std::move(c));
}

// After the run: the stop that ended it, by its text as typed, and chosen in the list.
void Simulador::muestramotivo() {
    if (disparada_ < 0 || disparada_ >= static_cast<int>(entradavigia_.size())) return;
    const int fila = entradavigia_[static_cast<size_t>(disparada_)];
    ponetexto(m_.c.motivo, "Parada: " + paradas_[static_cast<size_t>(fila)].texto);
    paradaelegida_ = fila;
    habilita(m_.c.quitarparada, true);
    v_.paradascambian();
}

}  // namespace picaro
