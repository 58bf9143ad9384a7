// F11 and back: the switch to full screen up to its first paint, flushed,
// and the switch back likewise, with the lesson showing (readouts, auxiliary
// lines, a canvas of strokes); and the memory the window holds in full
// screen beyond what it holds windowed. On the offscreen platform given a
// screen of the size to measure:
//   QT_QPA_PLATFORM=offscreen:configfile=build/tests/screen-laptop1920x1080at150.json build/bin/orvane-full-screen-bench
#include "ui/application.h"
#include "ui/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

namespace {

Form1* form = nullptr;

void Flush()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Resident memory of the process, in MiB.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Switch()
{
    form->ToggleFullScreen();
    form->repaint();
    Flush();
}

void BM_FullScreen(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    double filling = 0, back = 0, grown = -1;
    for (auto _ : state) {
        const double windowed = ResidentMiB();
        const auto start = Clock::now();
        Switch();
        const auto filled = Clock::now();
        // The first time: later switches reuse what it took.
        if (grown < 0) grown = ResidentMiB() - windowed;
        Switch();
        const auto end = Clock::now();
        filling += std::chrono::duration<double, std::milli>(filled - start).count();
        back += std::chrono::duration<double, std::milli>(end - filled).count();
    }
    const double n = double(state.iterations());
    state.counters["to_full_ms"] = filling / n;
    state.counters["back_ms"] = back / n;
    state.counters["full_screen_extra_MiB"] = grown;
}
BENCHMARK(BM_FullScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpApplication(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Form1 window;
    form = &window;
    window.FitToScreen();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    for (QCheckBox* box : {window.Check2(0), window.Check2(1)}) box->click();
    window.Command7->click();
    for (auto [i, box] : window.Check5) box->click();
    Flush();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
