#pragma once
// The buzzer's tone on the sound card: a square wave played by a thread of
// its own, the device opened at the first tone. Without a device that opens
// (no sound card, a headless session) it stays silent and says nothing.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace picaro {

class Sonido {
public:
    enum class Estado { cerrado, abierto, fallido };

    explicit Sonido(std::string dispositivo = "default");
    ~Sonido();
    Sonido(const Sonido&) = delete;
    Sonido& operator=(const Sonido&) = delete;

    // The pitch to play from now on, in Hz; 0 (or one out of hearing) is silence.
    void tono(double hz);
    double pedido() const;
    Estado estado() const;

    static constexpr double minimo = 20, maximo = 20'000;  // Hz heard

private:
    void toca();

    const std::string dispositivo_;
    mutable std::mutex m_;
    std::condition_variable cambio_;
    double hz_ = 0;
    bool fin_ = false;
    Estado estado_ = Estado::cerrado;
    std::thread hilo_;
};

}  // namespace picaro
