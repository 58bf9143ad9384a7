// Thirty pupils pressing everything at once: a seeded random sequence of
// mouse events, keys, clicks, letter drops, resets and prints (also opened
// from the keyboard while a button is held), with the window's invariants
// checked after every event. A failure is replayed and shrunk
// to a short list of events for the report.
#include "triangle.h"
#include "window_fixture.h"

#include "geometry/auxiliary_lines.h"
#include "ui/view/overlay_focus_mark.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <malloc.h>
#include <cstring>
#include <cmath>
#include <iostream>
#include <random>
#include <unistd.h>
#include <sstream>

namespace {

struct Event {
    enum Kind { Press, Move, Release, Click, LetterDrop, SpaceOnPrint, Key } kind = Move;
    Qt::MouseButton button = Qt::LeftButton;
    QPoint at;         // drawing-area pixels
    int target = 0;    // control, letter or key index
    bool answer = false;  // a print is answered with a name, not cancelled
};

// The keys a pupil presses on the drawing area, and one that takes the
// focus elsewhere and one that brings it back.
struct KeyPress { Qt::Key key; Qt::KeyboardModifiers modifiers; const char* name; };
const KeyPress kKeys[] = {
    {Qt::Key_1, {}, "1"}, {Qt::Key_2, {}, "2"}, {Qt::Key_3, {}, "3"},
    {Qt::Key_Left, {}, "Left"}, {Qt::Key_Right, {}, "Right"}, {Qt::Key_Up, {}, "Up"}, {Qt::Key_Down, {}, "Down"},
    {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"}, {Qt::Key_Up, Qt::ShiftModifier, "Shift+Up"},
    {Qt::Key_D, {}, "d"}, {Qt::Key_Q, {}, "q"},
    {Qt::Key_Escape, {}, "Escape"}, {Qt::Key_Tab, {}, "Tab"}, {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
};

std::string Describe(const Event& e, const std::vector<QString>& controlNames)
{
    static const char* const kinds[] = {"press", "move", "release", "click control", "drop letter",
                                         "Space on 印刷", "key"};
    std::ostringstream out;
    out << kinds[e.kind];
    if (e.kind == Event::Key) {
        out << " " << kKeys[std::size_t(e.target) % std::size(kKeys)].name;
        return out.str();
    }
    if (e.kind == Event::Press || e.kind == Event::Release) out << " button " << int(e.button);
    if (e.kind == Event::Click)
        out << " " << controlNames[std::size_t(e.target) % controlNames.size()].toStdString();
    if (e.kind == Event::LetterDrop) out << " #" << e.target % 9;
    if (e.kind != Event::Click && e.kind != Event::SpaceOnPrint) out << " at (" << e.at.x() << ", " << e.at.y() << ")";
    if ((e.kind == Event::Click || e.kind == Event::SpaceOnPrint) && e.answer) out << " (a print is answered with a name)";
    return out.str();
}

// Drives one window with events and checks what it shows.
class Session {
public:
    Session()
    {
        form.show();
        form.activateWindow();
        // The keys go to the active window.
        if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowActive(&form))
            std::cerr << "the window did not become active" << std::endl;
        window = form.windowHandle();
        for (QObject* child : form.children())
            if (auto* control = qobject_cast<QAbstractButton*>(child); control && control != form.Command2)
                controls.push_back(control);
        QObject::connect(&answering, &QTimer::timeout, [this] { answerDialog(); });
        answering.start(1);
    }
    ~Session()
    {
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held & b) QTest::mouseRelease(window, b, {}, QPoint(1, 1));
    }

    void perform(const Event& e)
    {
        const QPoint w = form.gamen->mapTo(&form, e.at);
        printAnswer = e.answer;
        switch (e.kind) {
        case Event::Press: QTest::mousePress(window, e.button, {}, w); held |= e.button; break;
        case Event::Move: QTest::mouseMove(window, w); break;
        case Event::Release: QTest::mouseRelease(window, e.button, {}, w); held &= ~e.button; break;
        case Event::Click: {
            QAbstractButton* c = controls[std::size_t(e.target) % controls.size()];
            QTest::mouseClick(window, Qt::LeftButton, {}, c->mapTo(&form, QPoint(7, c->height() / 2)));
            held &= ~Qt::LeftButton;  // the click ends with the left button up
            break;
        }
        case Event::LetterDrop:
            DropLetter(form, e.target % 9, e.at);
            held &= ~Qt::LeftButton;
            break;
        case Event::SpaceOnPrint:
            // The other hand opens the name dialog while a button may be held.
            form.Command6->setFocus();
            QTest::keyClick(window, Qt::Key_Space);
            break;
        case Event::Key: {
            const KeyPress& k = kKeys[std::size_t(e.target) % std::size(kKeys)];
            QTest::keyClick(window, k.key, k.modifiers);
            break;
        }
        }
        QCoreApplication::processEvents();
        // What is deleted later (a finished drag) goes when the event loop
        // turns; here nothing runs the loop but this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Empty when every invariant holds, else what broke.
    std::string violation()
    {
        std::ostringstream why;
        checkReadouts(why);
        checkCanvas(why);
        checkAuxiliaryLines(why);
        checkTools(why);
        return why.str();
    }

    // What a pupil reads on each control a click can hit, by index.
    std::vector<QString> controlNames() const
    {
        std::vector<QString> names;
        for (const QAbstractButton* c : controls) names.push_back(c->objectName() + " \"" + c->text() + "\"");
        return names;
    }

    Form1 form;

private:
    void answerDialog()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
            if (printAnswer) {
                input->setTextValue(QStringLiteral("なまえ\t\x01 שלום 😀"));
                input->accept();
            } else {
                input->reject();
            }
            return;
        }
        dialog->close();
    }

    void checkReadouts(std::ostringstream& why)
    {
        const Figure& f = form.figure;
        int sum = 0;
        bool ok = true;
        for (int k : {0, 1, 2}) {
            const int v = form.Label5(k)->text().toInt(&ok);
            if (!ok || v < 0 || v > 180) why << "readout " << k << " is '" << form.Label5(k)->text().toStdString() << "'; ";
            sum += v;
        }
        if (QString::number(sum) != form.Label5(8)->text()) why << "readouts add up to " << sum << "; ";
        if (f.vertex(3) != f.vertex(0)) why << "the closing copy is stale; ";
        if (TwiceArea(f) == 0) return;
        for (int k : {0, 1, 2}) {
            const double interior = InteriorAngle(f, k);
            if (std::fabs(form.Label5(k)->text().toInt() - interior) > 2)
                why << "vertex " << k << " reads " << form.Label5(k)->text().toStdString() << " for " << interior << "; ";
        }
    }

    void checkCanvas(std::ostringstream& why)
    {
        const DrawingSurface& s = form.surface;
        const QImage& image = s.image();
        // The canvas holds a palette index a byte; memchr searches each row fast.
        bool black = false;
        for (int y = 0; y < image.height() && !black; ++y)
            black = std::memchr(image.constScanLine(y), kBlack, std::size_t(image.width())) != nullptr;
        if (black) why << "black is left on the canvas; ";
        static const int widths[] = {3, 6, 15, 25};
        if (std::find(std::begin(widths), std::end(widths), s.penWidth) == std::end(widths) || s.fillSolid)
            why << "pen width " << s.penWidth << "; ";
    }

    void checkAuxiliaryLines(std::ostringstream& why)
    {
        for (auto [k, box] : form.Check4) {
            if (form.Line5(k)->isVisible() != box->isChecked()) why << "parallel " << k << " visible but unticked; ";
            if (box->isChecked() && form.Line5(k)->segment() != ParallelLine(form.figure, k)) why << "parallel " << k << " misplaced; ";
        }
        for (auto [k, box] : form.Check5) {
            if (form.Line6(k)->isVisible() != box->isChecked()) why << "ray " << k << " visible but unticked; ";
            if (box->isChecked() && form.Line6(k)->segment() != ExtensionRay(form.figure, k)) why << "ray " << k << " misplaced; ";
        }
        const ToolState& t = form.toolState;
        for (auto [k, box] : form.Check1) {
            const bool drawing = t.lineInProgress && k == t.activeLineSlot - 1;
            const OverlayLine* line = form.Line4(k);
            if (!line->isVisible()) why << "slot line " << k << " hidden; ";
            if (!box->isChecked() && !drawing && (line->x1() != 1000 || line->x2() != 1000))
                why << "free slot line " << k << " not parked; ";
        }
    }

    void checkTools(std::ostringstream& why)
    {
        const ToolState& t = form.toolState;
        if ((t.penIsDown || t.lineInProgress || t.draggedVertex) && !(held & Qt::LeftButton))
            why << "a press is in progress without a button down; ";
        if (t.memoMode && t.lineMode) why << "memo pen and line tool both on; ";
        if (form.Command3->font().bold() != bool(t.memoMode)) why << "メモ weight; ";
        if (form.Command5->font().bold() != bool(t.lineMode)) why << "直線 weight; ";
        if (t.lineMode && (t.activeLineSlot < 1 || t.activeLineSlot > 8)) why << "active slot " << t.activeLineSlot << "; ";
        const bool eraser = form.Option1(3)->isChecked() || form.Option1(7)->isChecked();
        if (form.Shape1->isVisible() && !(t.memoMode && eraser)) why << "eraser ring shown; ";
        if (t.keyVertex != 0 && (ToolInForce(t) != Tool::VertexDrag || t.draggedVertex != 0))
            why << "the keys hold a vertex beside another tool or the mouse; ";
        if (form.vertexMark->isVisible() != (t.keyVertex != 0 && form.gamen->hasFocus())) why << "vertex mark shown wrong; ";
        if (t.keyVertex != 0 && form.vertexMark->centre() != form.figure.vertex(t.keyVertex - 1))
            why << "vertex mark beside its vertex; ";
        if (t.keyVertex != 0 && t.keyLetter != 0) why << "the keys hold a vertex and a letter; ";
        const QWidget* focused = QApplication::focusWidget();
        if (t.keyLetter != 0 && focused && focused->window() == &form && focused != form.gamen)
            why << "the keys hold a letter while another control has the focus; ";
    }

    QWindow* window = nullptr;
    std::vector<QAbstractButton*> controls;
    Qt::MouseButtons held;
    QTimer answering;
    bool printAnswer = false;
};

// Area coordinates: mostly inside, some on the edge, some far outside.
QPoint RandomPoint(std::mt19937_64& random)
{
    std::uniform_int_distribution<int> where(0, 9), x(0, 833), y(0, 625), edge(-2, 2), far(-100000, 100000);
    switch (where(random)) {
    case 0: return {far(random), far(random)};
    case 1: return {edge(random) + (where(random) < 5 ? 0 : 833), y(random)};
    case 2: return {x(random), edge(random) + (where(random) < 5 ? 0 : 625)};
    default: return {x(random), y(random)};
    }
}

Event RandomEvent(std::mt19937_64& random, QPoint previous)
{
    std::uniform_int_distribution<int> kind(0, 109), button(0, 2), target(0, 99), step(-12, 12);
    static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    Event e;
    const int k = kind(random);
    e.at = RandomPoint(random);
    e.button = buttons[button(random)];
    e.target = target(random);
    e.answer = target(random) < 50;
    if (k < 55) {
        e.kind = Event::Move;  // mostly small steps, as a hand moves
        if (k < 45) e.at = previous + QPoint(step(random), step(random));
    } else if (k < 72) {
        e.kind = Event::Press;
        if (k < 64) e.button = Qt::LeftButton;
    } else if (k < 89) {
        e.kind = Event::Release;
    } else if (k < 97) {
        e.kind = Event::Click;
    } else if (k < 98) {
        e.kind = Event::SpaceOnPrint;
    } else if (k < 100) {
        e.kind = Event::LetterDrop;
    } else {
        e.kind = Event::Key;
    }
    return e;
}

// Runs the events in a fresh window; the index of the first one after
// which an invariant breaks, or -1.
int FirstFailure(const std::vector<Event>& events, std::string* why = nullptr)
{
    Session session;
    for (std::size_t i = 0; i < events.size(); ++i) {
        session.perform(events[i]);
        const std::string broke = session.violation();
        if (!broke.empty()) {
            if (why) *why = broke;
            return int(i);
        }
    }
    return -1;
}

// Drops chunks of events while the failure remains.
std::vector<Event> Shrink(std::vector<Event> events)
{
    for (std::size_t chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0; start + chunk <= events.size();) {
            std::vector<Event> fewer(events.begin(), events.begin() + long(start));
            fewer.insert(fewer.end(), events.begin() + long(start + chunk), events.end());
            const int failed = FirstFailure(fewer);
            if (failed >= 0) {
                fewer.resize(std::size_t(failed) + 1);
                events = std::move(fewer);
            } else {
                start += chunk;
            }
        }
        if (chunk == 1) break;
    }
    return events;
}

long StatusField(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name)) return line.mid(name.size()).trimmed().split(' ').first().toLong();
    return 0;
}

long ResidentKiB() { return StatusField("VmRSS"); }

// Threads besides the main one that bear its name: those started without a
// name of their own, as a print's is (the toolkit names its threads).
int UnnamedThreads()
{
    const auto nameOf = [](const QString& task) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        return comm.open(QIODevice::ReadOnly) ? comm.readAll() : QByteArray();
    };
    const QByteArray mainName = nameOf(QString::number(getpid()));
    int count = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (task != QString::number(getpid()) && nameOf(task) == mainName) ++count;
    return count;
}

// A print runs on a thread of its own that nobody waits for; on a busy
// machine a few may still be asking the print service when the memory is
// read, holding what they have allocated. Let them end first, so that what
// is compared is what the program keeps.
void LetPrintsEnd()
{
    QElapsedTimer waited;
    waited.start();
    while (UnnamedThreads() > 0 && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Bytes handed out by malloc and not freed, chunks of their own included.
long HeapInUseKiB()
{
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

TEST(RandomEvents, EveryInvariantHoldsAfterEveryEvent)
{
    qputenv("PRINTER", "OrvaneNoSuchPrinter");  // prints end at the message, answered
    const std::uint64_t seed = qEnvironmentVariableIsSet("ORVANE_RANDOM_SEED")
        ? qEnvironmentVariable("ORVANE_RANDOM_SEED").toULongLong()
        : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    const int count = qEnvironmentVariableIsSet("ORVANE_RANDOM_EVENTS") ? qEnvironmentVariableIntValue("ORVANE_RANDOM_EVENTS")
                                                                        : 200000;
    std::cout << "seed " << seed << " (replay with ORVANE_RANDOM_SEED=" << seed << "), " << count << " events"
              << std::endl;
    std::mt19937_64 random(seed);
    std::vector<Event> events;
    QPoint previous(400, 300);
    for (int i = 0; i < count; ++i) {
        events.push_back(RandomEvent(random, previous));
        previous = events.back().at;
    }
    {
        Session session;
        long halfwayKiB = 0, halfwayHeapKiB = 0;
        int i = 0;
        for (; i < count; ++i) {
            session.perform(events[std::size_t(i)]);
            const std::string broke = session.violation();
            if (!broke.empty()) {
                std::cout << "after event " << i << ": " << broke << "\nshrinking..." << std::endl;
                break;
            }
            if (i == count / 2) {
                LetPrintsEnd();
                halfwayKiB = ResidentKiB();
                halfwayHeapKiB = HeapInUseKiB();
            }
        }
        if (i == count) {
            LetPrintsEnd();
            const long growthKiB = ResidentKiB() - halfwayKiB;
            const long heapGrowthKiB = HeapInUseKiB() - halfwayHeapKiB;
            std::cout << "over the second half of the run the heap in use grew by " << heapGrowthKiB
                      << " KiB and the resident memory by " << growthKiB << " KiB" << std::endl;
#ifndef __SANITIZE_ADDRESS__
            // AddressSanitizer keeps freed memory aside for a while, and has a
            // heap of its own: the bounds hold for the normal build.
            EXPECT_LT(heapGrowthKiB, 256) << "the heap keeps growing";
            EXPECT_LT(growthKiB, 4 * 1024) << "the resident memory keeps growing";
#endif
            return;
        }
        events.resize(std::size_t(i) + 1);
    }
    std::string why;
    const std::vector<Event> shrunk = Shrink(events);
    FirstFailure(shrunk, &why);
    std::ostringstream report;
    const std::vector<QString> names = Session().controlNames();
    for (const Event& e : shrunk) report << "  " << Describe(e, names) << "\n";
    FAIL() << "seed " << seed << ": " << why << "\nshrunk to " << shrunk.size() << " events:\n" << report.str();
}

}  // namespace
