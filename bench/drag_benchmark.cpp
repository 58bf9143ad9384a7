// Measures one vertex-drag step as the pupil causes it -- a mouse move sent
// to the native window, the drag chain it runs and the repaint of the
// drawing area it causes, flushed -- against the cheapest thing any clear and
// repaint of the area must pay: copying one full area image; and the same
// step caused by an arrow key.
//
// The last line of output is "drag_step/frame_copy = R", the mean time of a
// drag step with nonClear unticked over the mean time of the frame copy.
#include "bench_window.h"
#include "ui/application.h"
#include "ui/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

Form1* form = nullptr;

QPoint At(QPoint area) { return form->gamen->mapTo(form, area); }

void Flush()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

namespace {

// Counts the paint events the drawing area receives.
class PaintCounter : public QObject {
public:
    long long paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};
PaintCounter* paintCounter = nullptr;

// Vertex B of the default triangle, and a closed path of distinct 1 px steps
// around it (a circle of radius 40) along which the pointer keeps going.
const QPoint kVertexB(150, 500);
std::vector<QPoint> CirclePath()
{
    std::vector<QPoint> path;
    const double radius = 40;
    const int steps = int(std::ceil(2 * M_PI * radius));
    for (int i = 0; i < steps; ++i) {
        const double t = 2 * M_PI * i / steps;
        const QPoint p = kVertexB + QPoint(int(std::lround(radius * std::cos(t))), int(std::lround(radius * std::sin(t))));
        if (path.empty() || p != path.back()) path.push_back(At(p));
    }
    if (path.size() > 1 && path.back() == path.front()) path.pop_back();
    return path;
}

// Back to the initial screen with nonClear as asked, then the left button
// goes down on vertex B and the pointer moves onto the path.
void StartDrag(bool nonClear, const std::vector<QPoint>& path)
{
    form->Command1->click();
    form->Check3->setChecked(nonClear);
    QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, At(kVertexB));
    QTest::mouseMove(form->windowHandle(), path.front());
    Flush();
}

void EndDrag(QPoint at)
{
    QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, at);
    Flush();
}

// One drag step: the move travels QWidgetWindow -> DrawingArea -> Form1; the
// posted update request then repaints the area and flushes the backing store.
// Kept out of line so that a profiler can single out the drag steps.
[[gnu::noinline]] void MoveTo(QPoint at)
{
    QTest::mouseMove(form->windowHandle(), at);
    Flush();
}

void BM_DragStep(benchmark::State& state)
{
    const std::vector<QPoint> path = CirclePath();
    StartDrag(state.range(0) != 0, path);
    const long long paintsBefore = paintCounter->paints;
    std::size_t i = 0;
    for (auto _ : state) {
        i = (i + 1) % path.size();
        MoveTo(path[i]);
    }
    state.counters["paints"] = benchmark::Counter(double(paintCounter->paints - paintsBefore), benchmark::Counter::kAvgIterations);
    EndDrag(path[i]);
}
BENCHMARK(BM_DragStep)->ArgName("nonClear")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One step of a vertex moved by keys, as a held arrow key repeats it: the
// key pressed and released on the native window while the drawing area has
// the focus, the drag chain and the repaint, flushed. The steps go round a
// square of 40 px from B, so the vertex stays near where it began.
[[gnu::noinline]] void KeyStep(Qt::Key key)
{
    QTest::keyClick(form->windowHandle(), key);
    Flush();
}

void BM_KeyStep(benchmark::State& state)
{
    form->Command1->click();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form)) {
        state.SkipWithError("the window did not become active, and the keys go to the active window");
        return;
    }
    form->gamen->setFocus(Qt::TabFocusReason);
    KeyStep(Qt::Key_2);
    const long long paintsBefore = paintCounter->paints;
    static const Qt::Key kSides[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up};
    std::size_t i = 0;
    for (auto _ : state) KeyStep(kSides[(i++ / 40) % 4]);
    state.counters["paints"] = benchmark::Counter(double(paintCounter->paints - paintsBefore), benchmark::Counter::kAvgIterations);
    KeyStep(Qt::Key_Escape);
}
BENCHMARK(BM_KeyStep)->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state)
{
    QImage source(DrawingSurface::kWidth, DrawingSurface::kHeight, QImage::Format_RGB32);
    QImage target(source.size(), source.format());
    source.fill(Qt::white);
    target.fill(Qt::black);
    const std::size_t bytes = std::size_t(source.sizeInBytes());
    const uchar* from = source.constBits();
    uchar* to = target.bits();
    for (auto _ : state) {
        benchmark::DoNotOptimize(from);
        std::memcpy(to, from, bytes);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

// Hands every report on to the display reporter that the command line
// chose, and keeps each benchmark's mean real time per iteration: the "mean"
// aggregate when repetitions produced one, else the average of its runs.
class MeanKeeper : public benchmark::BenchmarkReporter {
public:
    explicit MeanKeeper(benchmark::BenchmarkReporter* display) : display_(display) {}

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void Finalize() override { display_->Finalize(); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        display_->ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            Times& times = times_[run.run_name.function_name + "/" + run.run_name.args];
            const double perIteration = run.real_accumulated_time / double(run.iterations);
            if (run.run_type == Run::RT_Iteration) {
                times.sum += perIteration;
                ++times.runs;
            } else if (run.aggregate_name == "mean") {
                times.aggregateMean = perIteration;
            }
        }
    }
    // Mean seconds per iteration, or 0 when the benchmark did not run.
    double mean(const std::string& name) const
    {
        const auto found = times_.find(name);
        if (found == times_.end()) return 0;
        const Times& t = found->second;
        return t.aggregateMean > 0 ? t.aggregateMean : t.runs > 0 ? t.sum / t.runs : 0;
    }

private:
    struct Times { double sum = 0; int runs = 0; double aggregateMean = 0; };
    benchmark::BenchmarkReporter* display_;
    std::map<std::string, Times> times_;
};

// Every move of a drag must repaint the drawing area once, or the benchmark
// would not measure the repaint.
bool RepaintsOnEveryMove()
{
    const std::vector<QPoint> path = CirclePath();
    StartDrag(false, path);
    const long long before = paintCounter->paints;
    const int moves = 50;
    for (int i = 1; i <= moves; ++i) MoveTo(path[std::size_t(i) % path.size()]);
    const long long paints = paintCounter->paints - before;
    EndDrag(path[std::size_t(moves) % path.size()]);
    if (paints != moves) std::fprintf(stderr, "sanity: %lld repaints of the drawing area for %d moves\n", paints, moves);
    return paints == moves;
}

// The heaviest single events a pupil can cause, from the event benchmarks.
void PrintSlowestEvent(const MeanKeeper& reporter)
{
    double slowest = 0;
    std::string which;
    for (const std::string& name : EventBenchmarkNames()) {
        const double mean = reporter.mean(name + "/");
        if (mean > slowest) {
            slowest = mean;
            which = name;
        }
    }
    if (slowest > 0) std::printf("slowest_event = %.0f us (%s)\n", slowest * 1e6, which.c_str());
}

void PrintRatio(const char* label, double dragStep, double frameCopy)
{
    if (dragStep > 0 && frameCopy > 0)
        std::printf("%s = %.2f\n", label, dragStep / frameCopy);
    else
        std::printf("%s = n/a\n", label);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpApplication(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    auto window = std::make_unique<Form1>();
    form = window.get();
    form->show();
    if (!QTest::qWaitForWindowExposed(form)) {
        std::fprintf(stderr, "the window was not exposed\n");
        return 1;
    }
    PaintCounter counter;
    paintCounter = &counter;
    form->gamen->installEventFilter(&counter);
    if (!RepaintsOnEveryMove()) return 1;

    RegisterEventBenchmarks();
    MeanKeeper reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    form->gamen->removeEventFilter(&counter);
    window.reset();

    PrintSlowestEvent(reporter);
    const double frameCopy = reporter.mean("BM_FrameCopy/");
    PrintRatio("drag_step/frame_copy (nonClear ticked)", reporter.mean("BM_DragStep/nonClear:1"), frameCopy);
    PrintRatio("drag_step/frame_copy", reporter.mean("BM_DragStep/nonClear:0"), frameCopy);
    std::fflush(stdout);
    return 0;
}
