// The real window, offscreen: the start-up to a shown window, a continuous
// run of a tight loop (instructions and repaints per second), the latency of
// the stop click, and single steps.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "app/historia.h"
#include "ui/estructura.h"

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
    v->findChild<QPlainTextEdit*>("source")->setPlainText(QString::fromLatin1(lazo).replace("\r\n", "\n"));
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
