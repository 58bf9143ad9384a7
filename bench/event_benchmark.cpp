// The heaviest single events a pupil can cause, each through the window's
// real event path and flushed: what no event may take longer than.
#include "bench_window.h"
#include "ui/form1.h"
#include "ui/view/overlay_label.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// Maps a point 7 pixels from the control's left edge, at half its height, into form's coordinates,
// since the click goes to the native window and Qt itself finds the control under it.
void Click(QAbstractButton* control)
{
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, control->mapTo(form, QPoint(7, control->height() / 2)));
    Flush();
}

// The whole distance arrives as a single move, however long it is. With from equal to to, it is a
// press and release on the spot.
void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(form->windowHandle(), button, {}, At(from));
    QTest::mouseMove(form->windowHandle(), At(to));
    QTest::mouseRelease(form->windowHandle(), button, {}, At(to));
    Flush();
}

// Everything on at once: readouts, nine auxiliary lines, eight straight
// lines, a canvas full of wide strokes.
void BusyScreen()
{
    // A click toggles a check box, so without this reset first, the next run's clicks would switch
    // the boxes off again.
    Click(form->Command1);
    Click(form->Check2(0));
    Click(form->Check2(1));
    Click(form->Command7);
    for (auto [k, box] : form->Check4) Click(box);
    for (auto [k, box] : form->Check5) Click(box);
    Click(form->Command5);
    for (int i = 0; i < 8; ++i) Drag({50, 40 + 70 * i}, {780, 80 + 60 * i});
    Click(form->Command3);
    Click(form->Option1(4));
    // Fifty strokes, at y = 20, 32, ... 608, each falling 5 pixels on its way across.
    for (int y = 20; y < 620; y += 12) Drag({5, y}, {830, y + 5});
    Click(form->Command3);
}

struct HeavyEvent {
    const char* name;
    std::function<void()> before;  // untimed, before every run of the event
    std::function<void()> event;
};

// The table is static because the registered benchmarks keep references to its entries and run
// after registration has returned.
const std::vector<HeavyEvent>& HeavyEvents()
{
    static const std::vector<HeavyEvent> events = {
        {"BM_Event/reset", BusyScreen, [] { Click(form->Command1); }},
        {"BM_Event/wipe", BusyScreen, [] { Drag({400, 300}, {400, 300}, Qt::RightButton); }},
        {"BM_Event/grid", BusyScreen, [] { Click(form->Command4); }},
        {"BM_Event/drag_step_with_everything_shown", BusyScreen, [] { Drag({150, 500}, {151, 499}); }},
        {"BM_Event/wide_eraser_across_the_area",
         [] {
             Click(form->Command1);
             Click(form->Command3);
             Click(form->Option1(7));
         },
         [] { Drag({0, 0}, {833, 625}); }},
        {"BM_Event/letter_drop", [] { Click(form->Command1); },
         [] {
             QMimeData mime;
             mime.setData(DrawingArea::kDragFormat, form->gamen->dragData(QStringLiteral("Label2"), 3));
             // sendEvent returns only after the drop is handled, so the event and its mime data
             // can live on the stack.
             QDropEvent drop(QPointF(400, 300), Qt::MoveAction, &mime, Qt::NoButton, {});
             QCoreApplication::sendEvent(form->gamen, &drop);
             Flush();
         }},
    };
    return events;
}

}  // namespace

void RegisterEventBenchmarks()
{
    for (const HeavyEvent& e : HeavyEvents()) {
        benchmark::RegisterBenchmark(e.name, [&e](benchmark::State& state) {
            for (auto _ : state) {
                // The setup flushes its own events, so its painting does not spill into the timed
                // part.
                state.PauseTiming();
                e.before();
                state.ResumeTiming();
                e.event();
            }
        })->Unit(benchmark::kMicrosecond)->Iterations(20);
    }
}

// Table order, without the "/iterations:20" that the library appends when it reports.
std::vector<std::string> EventBenchmarkNames()
{
    std::vector<std::string> names;
    for (const HeavyEvent& e : HeavyEvents()) names.emplace_back(e.name);
    return names;
}
