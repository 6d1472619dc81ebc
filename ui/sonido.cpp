#include "ui/sonido.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace picaro {
namespace {

constexpr unsigned muestreo = 48'000;     // frames a second
constexpr unsigned latencia = 50'000;     // us of sound queued in the device
constexpr snd_pcm_uframes_t trozo = 480;  // frames written at a time: 10 ms
constexpr int16_t amplitud = 6000;        // a buzzer, not an alarm

// ALSA writes its own complaints to standard error; a missing card is no
// fault of the user's.
void callado(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

Sonido::Sonido(std::string dispositivo) : dispositivo_(std::move(dispositivo)) {}

Sonido::~Sonido() {
    {
        const std::lock_guard l(m_);
        fin_ = true;
    }
    cambio_.notify_all();
    if (hilo_.joinable()) hilo_.join();
}

void Sonido::tonos(std::vector<double> hz) {
    std::erase_if(hz, [](double f) { return !(f >= minimo && f <= maximo); });
    {
        const std::lock_guard l(m_);
        if (hz == hz_) return;
        hz_ = std::move(hz);
        // Opening may take a while (a sound server that answers late): never
        // in the window's thread.
        if (!hz_.empty() && !hilo_.joinable()) {
            snd_lib_error_set_handler(callado);
            hilo_ = std::thread(&Sonido::toca, this);
        }
    }
    cambio_.notify_all();
}

double Sonido::pedido() const {
    const std::lock_guard l(m_);
    return hz_.empty() ? 0 : hz_.front();
}

Sonido::Estado Sonido::estado() const {
    const std::lock_guard l(m_);
    return estado_;
}

void Sonido::toca() {
    snd_pcm_t* pcm = nullptr;
    // Non-blocking open: a device another program holds fails at once
    // instead of waiting for it; the writes then block, which paces the wave.
    bool bien = snd_pcm_open(&pcm, dispositivo_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0;
    bien = bien && snd_pcm_nonblock(pcm, 0) == 0 &&
           snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, muestreo, 1, latencia) == 0;
    {
        const std::lock_guard l(m_);
        estado_ = bien ? Estado::abierto : Estado::fallido;
    }
    if (!bien) {
        if (pcm) snd_pcm_close(pcm);
        return;
    }
    std::vector<int16_t> onda(trozo);
    // In periods, one a voice, kept across pieces and pitch changes.
    std::vector<double> fases;
    bool sonando = false;
    for (;;) {
        std::vector<double> hz;
        {
            std::unique_lock l(m_);
            if (hz_.empty() && sonando) {
                // Silence at once, not after what is queued.
                snd_pcm_drop(pcm);
                sonando = false;
            }
            cambio_.wait(l, [this] { return fin_ || !hz_.empty(); });
            if (fin_) break;
            hz = hz_;
        }
        if (!sonando) {
            snd_pcm_prepare(pcm);
            sonando = true;
        }
        fases.resize(hz.size());
        // Each buzzer a square wave of its own, added: two sound as two.
        for (int16_t& s : onda) {
            int v = 0;
            for (size_t i = 0; i < hz.size(); ++i) {
                v += fases[i] < 0.5 ? amplitud : -amplitud;
                fases[i] += hz[i] / muestreo;
                fases[i] -= std::floor(fases[i]);
            }
            s = static_cast<int16_t>(std::clamp(v, -32767, 32767));
        }
        snd_pcm_sframes_t n = snd_pcm_writei(pcm, onda.data(), trozo);
        if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
        if (n < 0) {
            // The device went away (unplugged): silence from now on.
            const std::lock_guard l(m_);
            estado_ = Estado::fallido;
            break;
        }
    }
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
}

}  // namespace picaro
