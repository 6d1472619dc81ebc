// The real window, offscreen: the start-up to a shown window, a continuous
// run of a tight loop (instructions and repaints per second), the latency of
// the stop click, and single steps.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/historia.h"
#include "app/ventananula.h"
#include "core/modelos.h"
#include "ui/estructura.h"
#include "ui/vistatexto.h"

namespace {

using picaro::Estructura;
using reloj = std::chrono::steady_clock;

double segundosaplicacion = -1;  // what building the QApplication took

QApplication& aplicacion() {
    static int argc = 1;
    static char nombre[] = "bench_ventana";
    static char* argv[] = {nombre, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        const auto t0 = reloj::now();
        auto* a = new QApplication(argc, argv);
        segundosaplicacion = std::chrono::duration<double>(reloj::now() - t0).count();
        QApplication::setQuitOnLastWindowClosed(false);
        return a;
    }();
    return *app;
}

// Two instructions and three cycles per turn.
constexpr const char* lazo =
    "        ORG 7FF\r\n"
    "        GOTO INICIO\r\n"
    "        ORG 0\r\n"
    "INICIO: INCF 10,1\r\n"
    "        GOTO INICIO\r\n";

std::unique_ptr<Estructura> ventana() {
    aplicacion();
    auto v = std::make_unique<Estructura>();
    v->alpreguntar = [](const std::string&, picaro::Botones, bool) { return picaro::Respuesta::no; };
    v->show();
    QCoreApplication::processEvents();
    v->findChild<picaro::VistaTexto*>("source")->pontexto(lazo);
    v->findChild<QPushButton*>("Ensamblar")->click();
    return v;
}

void clic(QWidget* w) {
    const QPointF p = QRectF(w->rect()).center();
    const QPointF g = w->mapToGlobal(p);
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// From nothing to a window shown with its first frame painted.
// The first window also pays for the toolkit: its QApplication, the fonts.
void Arranque(benchmark::State& state) {
    const auto frio = reloj::now();
    aplicacion();
    bool primera = true;
    for (auto _ : state) {
        const auto t0 = reloj::now();
        auto v = std::make_unique<Estructura>();
        v->show();
        QCoreApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(reloj::now() - t0).count());
        if (primera && segundosaplicacion >= 0)
            state.counters["en_frio_ms"] = std::chrono::duration<double>(reloj::now() - frio).count() * 1000;
        primera = false;
        state.PauseTiming();
        v.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(Arranque)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A run of 500 ms, stopped by a click on "Parar": as the window makes it,
// recording its history (1), and without the history (0).
void EjecucionContinua(benchmark::State& state) {
    auto v = ventana();
    if (state.range(0) == 0) v->simulador().sinhistoria();
    auto* ejecutar = v->findChild<QPushButton*>("ejecutar");
    double ciclos = 0, pinturas = 0, eventos = 0, segundos = 0;
    for (auto _ : state) {
        const int64_t c0 = v->simulador().pic().contciclos;
        const auto cuentas0 = v->cuentas();
        QTimer::singleShot(500, ejecutar, [ejecutar] { clic(ejecutar); });
        const auto t0 = reloj::now();
        ejecutar->click();
        const double s = std::chrono::duration<double>(reloj::now() - t0).count();
        state.SetIterationTime(s);
        segundos += s;
        ciclos += v->simulador().pic().contciclos - c0;
        pinturas += static_cast<double>(v->cuentas().pinturas - cuentas0.pinturas);
        eventos += static_cast<double>(v->cuentas().eventos - cuentas0.eventos);
        v->findChild<QPushButton*>("por")->click();
    }
    state.counters["instrucciones/s"] = ciclos * 2 / 3 / segundos;
    state.counters["pinturas/s"] = pinturas / segundos;
    state.counters["eventos/s"] = eventos / segundos;
}
BENCHMARK(EjecucionContinua)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// The window's fastest run against picaro-cli's loop on the same program, in
// turns: a run of the window of 500 ms as the user makes it (history on),
// then the same chip stepped as `picaro-cli run --ciclos` steps it, in
// batches of 2^20 steps without a window or a history, for as long. The
// ratio is the window's cycles per second over picaro-cli's, the median of
// the turns. Programs: the loop above (0), and the workloads of
// bench/cargas (1 to 5, as velocidad.sh runs them), assembled by gpasm.
struct Carga {
    const char* fuente;
    const char* modelo;
    const char* vector;
    bool watchdog;
};
constexpr Carga cargas[] = {{nullptr, "16C57", nullptr, false},     {"decfsz", "16C54", "0x1FF", false},
                            {"indirecto", "16C56", "0x3FF", false}, {"temporizador", "12C509", "0x3FF", true},
                            {"tabla", "16C54", "0x1FF", false},     {"gpio", "12C509", "0x3FF", false}};

// The chip of `s` with the workload's program, after a power-on reset.
bool prepara(picaro::Simulador& s, const Carga& k) {
    s.eligemodelo(picaro::buscamodelo(k.modelo));
    if (k.fuente) {
        const std::string hex = "/tmp/bench_ventana_" + std::string(k.fuente) + ".hex";
        const std::string orden = std::string("gpasm -q -a inhx8m -p p") + QString(k.modelo).toLower().toStdString() +
                                  " -D VECTOR=" + k.vector + " -o " + hex + " " PICARO_CARGAS "/" + k.fuente + ".asm";
        if (std::system(orden.c_str()) != 0) return false;
        s.abrehex(hex, hex);
    }
    s.por();
    if (k.watchdog) s.watchdog(true);
    return true;
}

void VentanaContraCli(benchmark::State& state) {
    const Carga& k = cargas[state.range(0)];
    auto v = ventana();
    auto* ejecutar = v->findChild<QPushButton*>("ejecutar");
    picaro::VentanaNula nula;
    picaro::Simulador cli(nula);
    cli.arranque();
    if (!k.fuente) cli.pic().memprog = v->simulador().pic().memprog;
    if (!prepara(v->simulador(), k) || !prepara(cli, k)) {
        state.SkipWithError("gpasm");
        return;
    }
    QCoreApplication::processEvents();
    cli.sinhistoria();
    std::vector<double> razones;
    for (auto _ : state) {
        const int64_t c0 = v->simulador().pic().contciclos;
        QTimer::singleShot(500, ejecutar, [ejecutar] { clic(ejecutar); });
        auto t0 = reloj::now();
        ejecutar->click();
        const double sv = std::chrono::duration<double>(reloj::now() - t0).count();
        const double ventana = static_cast<double>(v->simulador().pic().contciclos - c0) / sv;

        const int64_t d0 = cli.pic().contciclos;
        t0 = reloj::now();
        double sc = 0;
        while ((sc = std::chrono::duration<double>(reloj::now() - t0).count()) < sv) cli.avanzavarios(1 << 20);
        cli.sincroniza();
        const double linea = static_cast<double>(cli.pic().contciclos - d0) / sc;
        state.SetIterationTime(sv + sc);
        razones.push_back(ventana / linea);
    }
    std::sort(razones.begin(), razones.end());
    state.counters["ventana/cli_%"] = razones[razones.size() / 2] * 100;
    state.counters["peor_%"] = razones.front() * 100;
}
BENCHMARK(VentanaContraCli)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// A paced run of the loop above through the window, stopped by a click
// from another thread after `segundos`: the cycles it made against those
// due at FREC / 4 times the speed (error in percent, the goal within 1),
// the repaints a second (the goal 30 or more) and how long the stop click
// took to be served (the goal 50 ms at most). Arguments: FREC in kHz, the
// speed's place in the box, the seconds.
void TiempoReal(benchmark::State& state) {
    auto v = ventana();
    auto& s = v->simulador();
    s.ponfrec(std::to_string(state.range(0)));
    const auto vel = static_cast<picaro::Velocidad>(state.range(1));
    s.ponvelocidad(static_cast<int>(vel));
    auto* ejecutar = v->findChild<QPushButton*>("ejecutar");
    const double tasa = static_cast<double>(state.range(0)) * 1000 / 4 * picaro::factor(vel);
    for (auto _ : state) {
        const int64_t c0 = s.pic().contciclos;
        const auto cuentas0 = v->cuentas();
        std::atomic<int64_t> enviado{0};
        std::thread usuario([&] {
            std::this_thread::sleep_for(std::chrono::seconds(state.range(2)));
            enviado = reloj::now().time_since_epoch().count();
            clic(ejecutar);
        });
        const auto t0 = reloj::now();
        ejecutar->click();
        const auto fin = reloj::now();
        usuario.join();
        // The run's own time ends when the click was sent.
        const double segundos =
            std::chrono::duration<double>(reloj::time_point(reloj::duration(enviado.load())) - t0).count();
        const double hechos = static_cast<double>(s.pic().contciclos - c0);
        state.SetIterationTime(segundos);
        state.counters["ciclos"] = hechos;
        state.counters["error_%"] = (hechos / (segundos * tasa) - 1) * 100;
        state.counters["pinturas/s"] = static_cast<double>(v->cuentas().pinturas - cuentas0.pinturas) / segundos;
        state.counters["parada_ms"] =
            std::chrono::duration<double>(fin - reloj::time_point(reloj::duration(enviado.load()))).count() * 1000;
    }
}
// 4 and 20 MHz in real time for 10 s; the other speeds at both ends of the
// frequencies for 2 s.
BENCHMARK(TiempoReal)
    ->Args({4000, 0, 10})
    ->Args({20000, 0, 10})
    ->Args({32, 0, 2})
    ->Args({32, 2, 2})
    ->Args({20000, 3, 2})
    ->Args({4000, 1, 2})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// From the moment the stop click is queued to the moment the run has
// returned: the click arrives from another thread, as from the user.
void LatenciaDeParada(benchmark::State& state) {
    auto v = ventana();
    auto* ejecutar = v->findChild<QPushButton*>("ejecutar");
    double peor = 0;
    for (auto _ : state) {
        std::atomic<int64_t> enviado{0};
        std::thread usuario([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            enviado = reloj::now().time_since_epoch().count();
            clic(ejecutar);
        });
        ejecutar->click();
        const auto fin = reloj::now().time_since_epoch().count();
        usuario.join();
        const double s = std::chrono::duration<double>(reloj::duration(fin - enviado.load())).count();
        state.SetIterationTime(s);
        peor = std::max(peor, s);
    }
    state.counters["peor_ms"] = peor * 1000;
}
BENCHMARK(LatenciaDeParada)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Resident memory of the process, in KiB.
long memoria() {
    std::ifstream in("/proc/self/statm");
    long total = 0, residente = 0;
    in >> total >> residente;
    return residente * (sysconf(_SC_PAGESIZE) / 1024);
}

// A run of 10^10 cycles, stopped by a click once they are counted: the
// memory of the process before and after.
void CorridaLarga(benchmark::State& state) {
    auto v = ventana();
    auto* ejecutar = v->findChild<QPushButton*>("ejecutar");
    constexpr int64_t objetivo = 10'000'000'000;
    for (auto _ : state) {
        const long antes = memoria();
        int64_t total = 0;
        int64_t ultimo = v->simulador().pic().contciclos;
        bool pedido = false;
        // Sampled: a watchdog reset would clear the count.
        QTimer muestreo;
        QObject::connect(&muestreo, &QTimer::timeout, [&] {
            const int64_t c = v->simulador().pic().contciclos;
            total += c >= ultimo ? c - ultimo : c;
            ultimo = c;
            if (total >= objetivo && !pedido) {
                pedido = true;
                clic(ejecutar);
            }
        });
        muestreo.start(10);
        const auto t0 = reloj::now();
        ejecutar->click();
        const double s = std::chrono::duration<double>(reloj::now() - t0).count();
        state.SetIterationTime(s);
        state.counters["ciclos"] = static_cast<double>(total);
        state.counters["memoria_antes_KiB"] = static_cast<double>(antes);
        state.counters["memoria_despues_KiB"] = static_cast<double>(memoria());
    }
}
BENCHMARK(CorridaLarga)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// Single steps: each one repaints the whole display at once.
void PasoAPaso(benchmark::State& state) {
    auto v = ventana();
    auto* eje1 = v->findChild<QPushButton*>("eje1");
    for (auto _ : state) {
        eje1->click();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PasoAPaso)->Unit(benchmark::kMicrosecond);

// A deep history: a run of 1.5 s, stopped by a click on "Parar".
std::unique_ptr<Estructura> conhistoria() {
    auto v = ventana();
    auto* ejecutar = v->findChild<QPushButton*>("ejecutar");
    QTimer::singleShot(1500, ejecutar, [ejecutar] { clic(ejecutar); });
    ejecutar->click();
    QCoreApplication::processEvents();
    return v;
}

// One click on "Atrás" at the deepest point, with the display it brings:
// each round first makes a whole stretch of the history after a pin click
// (which starts one), so the click replays the most a step back can.
void PasoAtras(benchmark::State& state) {
    auto v = conhistoria();
    auto& s = v->simulador();
    auto* atras = v->findChild<QPushButton*>("atras");
    state.counters["pasos_guardados"] = static_cast<double>(s.historial());
    double peor = 0;
    bool nivel = false;
    for (auto _ : state) {
        s.pinclick('A', 0, nivel = !nivel);
        s.avanzavarios(picaro::Historia::intervalo);
        s.sincroniza();
        QCoreApplication::processEvents();
        const int64_t antes = s.historial();
        const auto t0 = reloj::now();
        clic(atras);
        while (s.historial() == antes) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const double t = std::chrono::duration<double>(reloj::now() - t0).count();
        state.SetIterationTime(t);
        peor = std::max(peor, t);
    }
    state.counters["peor_ms"] = peor * 1000;
}
BENCHMARK(PasoAtras)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Shift+click on "Atrás" after the same run, with a breakpoint on the reset
// vector, which the run left behind at its first step: every stretch is
// replayed to look for it, between events as in a run.
void CorrerAtras(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto v = conhistoria();
        auto& s = v->simulador();
        s.pic().marcasbreak[2047] = 1;
        auto* atras = v->findChild<QPushButton*>("atras");
        const int64_t antes = s.historial();
        state.ResumeTiming();
        const auto t0 = reloj::now();
        QTest::mouseClick(v->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                          atras->mapTo(v.get(), atras->rect().center()));
        QCoreApplication::processEvents();
        const double t = std::chrono::duration<double>(reloj::now() - t0).count();
        state.SetIterationTime(t);
        state.counters["pasos_atras"] = static_cast<double>(antes - s.historial());
        state.counters["pasos/s"] = static_cast<double>(antes - s.historial()) / t;
    }
}
BENCHMARK(CorrerAtras)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
