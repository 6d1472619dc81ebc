#pragma once
// The buzzers' tones on the sound card: square waves, mixed, played by a thread of
// its own, the device opened at the first tone. Without a device that opens
// (no sound card, a headless session) it stays silent and says nothing.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace picaro {

class Sonido {
public:
    enum class Estado { cerrado, abierto, fallido };

    explicit Sonido(std::string dispositivo = "default");
    ~Sonido();
    Sonido(const Sonido&) = delete;
    Sonido& operator=(const Sonido&) = delete;

    // The pitches to play from now on, in Hz, mixed: one for each buzzer that
    // sounds; those out of hearing are left out, and none is silence.
    void tonos(std::vector<double> hz);
    void tono(double hz) { tonos({hz}); }
    double pedido() const;  // the first pitch that sounds, 0 when silent
    Estado estado() const;

    static constexpr double minimo = 20, maximo = 20'000;  // Hz heard

private:
    void toca();

    const std::string dispositivo_;
    mutable std::mutex m_;
    std::condition_variable cambio_;
    std::vector<double> hz_;
    bool fin_ = false;
    Estado estado_ = Estado::cerrado;
    std::thread hilo_;
};

}  // namespace picaro
