#include "app/historia.h"

#include <algorithm>

namespace picaro {

// The texts of the controls take a few hundred bytes more on the heap.
size_t Historia::maxtramos() { return std::max<size_t>(2, memoria / (sizeof(Tramo) + 1024)); }

void Historia::borra() {
    tramos_.clear();
    total_ = 0;
    hayfin_ = false;
}

void Historia::empieza(const Estado& e) {
    // A stretch without steps is no point anyone goes back to.
    if (!tramos_.empty() && tramos_.back().pasos == 0) tramos_.back().inicio = e;
    else tramos_.push_back({e, 0});
    while (tramos_.size() > maxtramos()) {
        total_ -= tramos_.front().pasos;
        tramos_.pop_front();
    }
    fin_ = e;
    hayfin_ = true;
}

int64_t Historia::hueco() const {
    return tramos_.empty() ? intervalo : std::max<int64_t>(1, intervalo - tramos_.back().pasos);
}

Estado* Historia::hechos(int64_t n) {
    if (tramos_.empty()) return nullptr;
    tramos_.back().pasos += n;
    total_ += n;
    hayfin_ = true;
    return &fin_;
}

Historia::Punto Historia::corta(int64_t t) {
    t = std::clamp<int64_t>(t, 0, total_);
    int64_t inicio = total_;
    while (!tramos_.empty()) {
        Tramo& u = tramos_.back();
        inicio -= u.pasos;
        if (u.pasos > 0 && inicio <= t) {
            u.pasos = t - inicio;
            total_ = t;
            hayfin_ = false;
            return {u.inicio, u.pasos};
        }
        tramos_.pop_back();
    }
    total_ = 0;
    hayfin_ = false;
    return {};
}

}  // namespace picaro
