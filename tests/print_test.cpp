#include "print_fixture.h"
#include "printed_page.h"
#include "stalling_print_service.h"

#include "ui/platform/print_service.h"
#include "ui/view/overlay_focus_mark.h"
#include "ui/widgets/focus_ring.h"

#include <QDir>
#include <QMenu>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <algorithm>

// Texts in failure messages as text, not as bytes.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.left(200).toStdString() << '"'; }

namespace {

// Test names after the cases' names.
auto CaseName = [](const auto& info) { return std::string(info.param.name); };

// The window's own colours and the places of the three sectors.
constexpr QRgb kPaleGreen = 0xFFC0FFC0;
constexpr QPoint kBackground{870, 200}, kAreaWhite{735, 175};
constexpr QPoint kSectorA{458, 260}, kSectorB{169, 546}, kSectorC{602, 545};

TEST_F(PrintTest, PrintsTheWholeWindowWithTheNameOnOneLandscapePage)
{
    if (!queue.isSet()) GTEST_SKIP() << whyNoQueue.toStdString();
    useDefaultPrinter(queue.name);
    const QImage atStartUp = canvas().copy();
    // What a drag of B makes of the canvas before any print.
    drag({150, 500}, {200, 460});
    const QImage draggedBeforePrinting = canvas().copy();
    click(f().Command1);
    ASSERT_EQ(canvas(), atStartUp);

    const QString name = QStringLiteral("山田 花子 %1").arg(QCoreApplication::applicationPid());
    clickPrint(name, Entry::InputMethod);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(f().Label7->text(), QStringLiteral("名前：") + name);
    EXPECT_EQ(canvas(), atStartUp);
    const std::vector<int> jobs = newJobs();
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_TRUE(queue.waitUntilCompleted(jobs[0], 30));
    const QString pdf = queue.pdfOf(jobs[0]);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF of job " << jobs[0] << " in " << queue.pdfDir.toStdString();
    const std::vector<QImage> pages = RenderPdf(pdf, 50);
    ASSERT_EQ(pages.size(), 1u);

    const QImage window = repaintedWhole();
    ASSERT_EQ(window.size(), QSize(Form1::kClientWidth, Form1::kClientHeight));
    const PrintedPage printed(pages[0], window.size());
    const QRect content = printed.content(), page = pages[0].rect();
    // Landscape, as large as the page allows, in its middle.
    EXPECT_NEAR(printed.uprightAspect(), 1024.0 / 687.0, 0.03);
    EXPECT_GE(std::max(content.width(), content.height()), 0.97 * std::max(page.width(), page.height()));
    EXPECT_NEAR(content.center().x(), page.center().x(), 3);
    EXPECT_NEAR(content.center().y(), page.center().y(), 3);
    EXPECT_TRUE(printed.showsNear(kBackground, kPaleGreen));
    EXPECT_TRUE(printed.showsNear(kAreaWhite, 0xFFFFFFFF));
    EXPECT_TRUE(printed.showsNear(kSectorA, Palette16[12]));
    EXPECT_TRUE(printed.showsNear(kSectorB, Palette16[11]));
    EXPECT_TRUE(printed.showsNear(kSectorC, Palette16[10]));
    EXPECT_GE(ShareShownAlike(printed, window), 0.97);
    // The name is on the page: dark writing where Label7 stands, none in a
    // blank place beside it.
    const QRect label = f().Label7->box().toAlignedRect().translated(at(0, 0));
    auto darkest = [&](QRect r) {
        int least = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                least = std::min(least, qGray(pages[0].pixel(printed.at({x, y}))));
        return least;
    };
    EXPECT_LT(darkest(label), 110);
    EXPECT_GT(darkest(label.translated(label.width() + 40, 0)), 150);

    // The canvas is what it was: a drag and a reset clear it to white.
    drag({150, 500}, {200, 460});
    EXPECT_EQ(canvas(), draggedBeforePrinting);
    click(f().Command1);
    EXPECT_EQ(canvas(), atStartUp);
}

TEST_F(PrintTest, ANameOfBlanksPrints)
{
    if (!queue.isSet()) GTEST_SKIP() << whyNoQueue.toStdString();
    useDefaultPrinter(queue.name);
    clickPrint(QStringLiteral("   "));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f().Label7->text(), QStringLiteral("名前：   "));
    const std::vector<int> jobs = newJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(queue.waitUntilCompleted(jobs[0], 30));
}

// A printer named that does not exist is told as such, and the name stays.
TEST_F(PrintTest, WithoutThePrinterNamedTellsWhyAndKeepsTheName)
{
    useDefaultPrinter(kMissingQueue);
    const QImage before = canvas().copy();
    clickPrint(QStringLiteral("鈴木"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("印刷"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(f().Label7->text(), QStringLiteral("名前：鈴木"));
    EXPECT_EQ(canvas(), before);
    if (queue.isSet()) {
        EXPECT_TRUE(messages[0].text.startsWith(kNamedMissing)) << messages[0].text.toStdString();
        EXPECT_TRUE(newJobs().empty());
    } else {
        // Whatever the print service here, the reason is one of these.
        const QStringList reasons{kNamedMissing, kNoService};
        const auto named = [&](const QString& reason) { return messages[0].text.startsWith(reason); };
        EXPECT_TRUE(std::any_of(reasons.begin(), reasons.end(), named)) << messages[0].text.toStdString();
    }
}

// Printers, but none named and no default: the pupil is told so.
TEST_F(PrintTest, WithoutADefaultPrinterTellsWhy)
{
    if (!queue.isSet()) GTEST_SKIP() << whyNoQueue.toStdString();
    QFile systemOptions(QStringLiteral("/etc/cups/lpoptions"));
    const bool systemDefault = systemOptions.open(QIODevice::ReadOnly) && systemOptions.readAll().contains("Default");
    qunsetenv("PRINTER");
    if (cupsGetDefault() || systemDefault) GTEST_SKIP() << "this machine has a default printer";
    // A home of its own: no lpoptions of this user.
    const QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    clickPrint(QStringLiteral("鈴木"));
    qputenv("HOME", savedHome);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(kNoDefault)) << messages[0].text.toStdString();
    EXPECT_TRUE(newJobs().empty());
}

// The default printer counts as it is when 印刷 is clicked.
TEST_F(PrintTest, ADefaultPrinterChosenAfterTheMessageIsUsed)
{
    if (!queue.isSet()) GTEST_SKIP() << whyNoQueue.toStdString();
    useDefaultPrinter(kMissingQueue);
    clickPrint(QStringLiteral("鈴木"));
    ASSERT_EQ(messages.size(), 1u);
    messages.clear();
    useDefaultPrinter(queue.name);
    clickPrint(QStringLiteral("鈴木"));
    EXPECT_TRUE(messages.empty());
    const std::vector<int> jobs = newJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(queue.waitUntilCompleted(jobs[0], 30));
}

// A print service that does not answer is told at once.
TEST_F(PrintTest, WithoutThePrintServiceTellsWhy)
{
    {
        const PrintServiceAt nowhere(QDir::temp().filePath("orvane-no-print-service.sock"));
        clickPrint(QStringLiteral("伊藤"));
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(kNoService)) << messages[0].text.toStdString();
    EXPECT_EQ(f().Label7->text(), QStringLiteral("名前：伊藤"));
    EXPECT_TRUE(newJobs().empty());
}

// Asks the widget to repaint every 50 ms and notes when each paint came:
// a window whose event loop is held up shows a long gap.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : widget_(widget)
    {
        widget->installEventFilter(this);
        QObject::connect(&ask_, &QTimer::timeout, widget, [widget] { widget->update(); });
        ask_.start(50);
        sinceLast_.start();
    }
    ~PaintWatch() override { widget_->removeEventFilter(this); }
    int paints() const { return paints_; }
    qint64 longestGapMs() const { return std::max(longestGap_, sinceLast_.elapsed()); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints_;
            longestGap_ = std::max(longestGap_, sinceLast_.restart());
        }
        return false;
    }

private:
    QWidget* widget_;
    QTimer ask_;
    QElapsedTimer sinceLast_;
    qint64 longestGap_ = 0;
    int paints_ = 0;
};

struct StallCase {
    const char* name;
    StallingPrintService::Kind kind;
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class ServiceStalls : public PrintTest, public testing::WithParamInterface<StallCase> {};

// A service that stops answering is told within a few seconds, in the
// pupil's words, and the window goes on painting all the while.
TEST_P(ServiceStalls, IsToldSoonWhileTheWindowPaints)
{
    const StallCase c = GetParam();
    const QString real = QString::fromUtf8(cupsServer());
    if (c.kind == StallingPrintService::AnswersOnce && (!queue.isSet() || !real.startsWith('/')))
        GTEST_SKIP() << "needs the test queue on the print service's local socket";
    useTestQueueIfAny();
    StallingPrintService stalling(c.kind, real);
    ASSERT_FALSE(stalling.path().isEmpty());
    int paints = 0;
    qint64 longestGapMs = 0;
    {
        const PrintServiceAt there(stalling.path());
        const PaintWatch watch(f().gamen);
        clickPrint(QStringLiteral("中村"));
        paints = watch.paints();
        longestGapMs = watch.longestGapMs();
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(kNotAnswering)) << messages[0].text.toStdString();
    EXPECT_LT(messages[0].shownAfterMs, 15000);
    EXPECT_EQ(unanswered, 0);
    EXPECT_GT(paints, 10);
    EXPECT_LT(longestGapMs, 2000);
    EXPECT_EQ(f().Label7->text(), QStringLiteral("名前：中村"));
    EXPECT_TRUE(newJobs().empty());
}

INSTANTIATE_TEST_SUITE_P(Services, ServiceStalls, testing::Values(
    StallCase{"NeverAnswers", StallingPrintService::NeverAnswers},
    StallCase{"AnswersOnceThenStalls", StallingPrintService::AnswersOnce}),
    CaseName);

// The pupil gives up the wait with キャンセル: no message, nothing printed
// later, and the next print works.
TEST_F(PrintTest, TheWaitCanBeCancelledAndTheNextPrintWorks)
{
    useTestQueueIfAny();
    StallingPrintService stalling(StallingPrintService::NeverAnswers);
    ASSERT_FALSE(stalling.path().isEmpty());
    bool cancelled = false;
    QTimer lookForTheWait;
    QObject::connect(&lookForTheWait, &QTimer::timeout, [&] {
        auto* wait = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (cancelled || !wait || !wait->windowHandle() || !wait->windowHandle()->isExposed()) return;
        EXPECT_EQ(wait->windowTitle(), QStringLiteral("印刷"));
        EXPECT_EQ(wait->labelText(), QStringLiteral("印刷しています。しばらくお待ちください。"));
        auto* button = wait->findChild<QPushButton*>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("キャンセル"));
        QTest::mouseClick(wait->windowHandle(), Qt::LeftButton, {}, button->mapTo(wait, button->rect().center()));
        cancelled = true;
    });
    lookForTheWait.start(20);
    {
        const PrintServiceAt there(stalling.path());
        clickPrint(QStringLiteral("小林"));
    }
    lookForTheWait.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(f().Label7->text(), QStringLiteral("名前：小林"));
    if (!queue.isSet()) return;
    clickPrint(QStringLiteral("小林"));
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    const std::vector<int> jobs = newJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(queue.waitUntilCompleted(jobs[0], 30));
}

// While the name is asked, a second click on 印刷 opens no second dialog.
TEST_F(PrintTest, ASecondClickWhileTheDialogIsOpenOpensNoOther)
{
    useTestQueueIfAny();
    click(f().Command6);
    ASSERT_TRUE(qobject_cast<QInputDialog*>(QApplication::activeModalWidget()));
    click(f().Command6);
    QTest::qWait(50);
    EXPECT_EQ(f().findChildren<QInputDialog*>().size(), 1);
    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000));
    EXPECT_TRUE(newJobs().empty());
}

struct TempFolderCase {
    const char* name;
    bool fullDisk;  // a folder on a full disk, else one that does not exist
};

void PrintTo(const TempFolderCase& c, std::ostream* os) { *os << c.name; }

// The page is made in memory: the folder for temporary files plays no part.
class TemporaryFolder : public PrintTest, public testing::WithParamInterface<TempFolderCase> {
protected:
    void TearDown() override
    {
        if (!mounted_.isEmpty()) {
            QString failure;
            EXPECT_TRUE(RunAsAdministrator({"umount", mounted_}, failure)) << failure.toStdString();
        }
        qputenv("TMPDIR", savedTmp_);
        PrintTest::TearDown();
    }
    // A folder on a small disk of its own, filled to the last byte.
    QString fullDisk(QString& whyNot)
    {
        if (!MayActAsAdministrator(whyNot) || !scratch_.isValid()) return {};
        if (!RunAsAdministrator({"mount", "-t", "tmpfs", "-o", "size=64k,mode=1777", "tmpfs", scratch_.path()}, whyNot))
            return {};
        mounted_ = scratch_.path();
        QFile filler(QDir(mounted_).filePath("filler"));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {}
        return mounted_;
    }

    QByteArray savedTmp_ = qgetenv("TMPDIR");
    QTemporaryDir scratch_;
    QString mounted_;
};

TEST_P(TemporaryFolder, DoesNotMatter)
{
    if (!queue.isSet()) GTEST_SKIP() << whyNoQueue.toStdString();
    QString folder = QDir(scratch_.path()).filePath("gone");
    if (GetParam().fullDisk) {
        QString whyNot;
        folder = fullDisk(whyNot);
        if (folder.isEmpty()) GTEST_SKIP() << whyNot.toStdString();
    }
    qputenv("TMPDIR", folder.toLocal8Bit());
    useDefaultPrinter(queue.name);
    clickPrint(QStringLiteral("加藤"));
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    const std::vector<int> jobs = newJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(queue.waitUntilCompleted(jobs[0], 30));
}

INSTANTIATE_TEST_SUITE_P(Folders, TemporaryFolder, testing::Values(
    TempFolderCase{"Missing", false},
    TempFolderCase{"OnAFullDisk", true}),
    CaseName);

// Every outcome is told in Japanese: the only Latin letters are in the
// names of the printer and the service.
TEST(PrintMessages, EveryProblemIsToldInJapanese)
{
    for (int p = int(PrintProblem::NoService); p <= int(PrintProblem::JobAborted); ++p) {
        const QString text = Explain({PrintProblem(p), QStringLiteral("Queue")}, QStringLiteral("Service"));
        QString rest = text;
        rest.remove(QStringLiteral("Queue")).remove(QStringLiteral("Service"));
        EXPECT_FALSE(text.isEmpty()) << "problem " << p;
        EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
    }
    EXPECT_TRUE(Explain({PrintProblem::None, QStringLiteral("Queue")}, QStringLiteral("Service")).isEmpty());
}

struct NoNameCase {
    const char* name;
    QString typed;
    QDialogButtonBox::StandardButton button;
    Qt::Key key;
};

void PrintTo(const NoNameCase& c, std::ostream* os) { *os << c.name; }

class AnswerWithoutName : public PrintTest, public testing::WithParamInterface<NoNameCase> {};

TEST_P(AnswerWithoutName, AsksInTheDialogAndDoesNothing)
{
    const NoNameCase c = GetParam();
    useTestQueueIfAny();
    const QImage before = canvas().copy();
    clickPrint(c.typed, Entry::Keys, c.button, c.key);
    EXPECT_EQ(dialog.title, QStringLiteral("印刷"));
    EXPECT_EQ(dialog.prompt, QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。"));
    EXPECT_EQ(dialog.initial, QString());
    EXPECT_TRUE(dialog.modal && dialog.ok && dialog.cancel);
    EXPECT_EQ(typed, c.typed);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(f().Label7->text(), QString());
    EXPECT_EQ(canvas(), before);
    EXPECT_TRUE(newJobs().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerWithoutName, testing::Values(
    NoNameCase{"CancelAfterTyping", "佐藤", QDialogButtonBox::Cancel, Qt::Key_unknown},
    NoNameCase{"EscapeAfterTyping", "佐藤", QDialogButtonBox::NoButton, Qt::Key_Escape},
    NoNameCase{"OkWithNothingTyped", "", QDialogButtonBox::Ok, Qt::Key_unknown},
    NoNameCase{"ReturnWithNothingTyped", "", QDialogButtonBox::NoButton, Qt::Key_Return}),
    CaseName);

// Qt's own texts speak Japanese too: the dialog's buttons, and the name
// field's context menu that the right button opens.
TEST_F(PrintTest, TheNameDialogSpeaksJapanese)
{
    useTestQueueIfAny();
    QString ok, cancel, menu;
    ModalAnswers answers;
    answers.then([&](QWidget* d) {
        auto* buttons = d->findChild<QDialogButtonBox*>();
        auto* field = d->findChild<QLineEdit*>();
        if (!buttons || !field) return;
        ok = buttons->button(QDialogButtonBox::Ok)->text();
        cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        QTest::mouseClick(d->windowHandle(), Qt::RightButton, {}, field->mapTo(d, field->rect().center()));
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : popup->actions()) menu += action->text() + QLatin1Char('|');
            popup->close();
        }
        ModalAnswers::click(d, QDialogButtonBox::Cancel);
    });
    click(f().Command6);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 10000));
    EXPECT_EQ(answers.unanswered(), 0);
    EXPECT_EQ(ok, QStringLiteral("OK"));
    EXPECT_EQ(cancel, QStringLiteral("キャンセル"));
    for (const char* item : {"元に戻す", "切り取り", "コピー", "貼り付け", "すべてを選択"})
        EXPECT_TRUE(menu.contains(QString::fromUtf8(item))) << item << " in " << menu.toStdString();
    EXPECT_TRUE(newJobs().empty());
}

struct OpenCase {
    const char* name;
    std::function<void(Form1&, QWindow*)> open;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class OpenedByKeys : public PrintTest, public testing::WithParamInterface<OpenCase> {};

// The keyboard opens the same name dialog as the button, wherever the
// focus is; cancelled, it prints nothing.
TEST_P(OpenedByKeys, AskForTheNameInTheSameDialog)
{
    useTestQueueIfAny();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    openDialog = [this] { GetParam().open(f(), window); };
    clickPrint(QStringLiteral("佐藤"), Entry::Keys, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.title, QStringLiteral("印刷"));
    EXPECT_EQ(dialog.prompt, QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。"));
    EXPECT_TRUE(dialog.modal && dialog.ok && dialog.cancel);
    EXPECT_EQ(typed, QStringLiteral("佐藤"));
    EXPECT_EQ(unanswered, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(newJobs().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, OpenedByKeys, testing::Values(
    OpenCase{"CtrlPAtStart", [](Form1&, QWindow* w) { QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier); }},
    OpenCase{"CtrlPOnTheDrawingArea",
             [](Form1& f, QWindow* w) {
                 f.gamen->setFocus(Qt::TabFocusReason);
                 QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
             }},
    OpenCase{"ReturnOnThePrintButton",
             [](Form1& f, QWindow* w) {
                 f.Command6->setFocus(Qt::TabFocusReason);
                 QTest::keyClick(w, Qt::Key_Return);
             }},
    OpenCase{"KeypadEnterOnThePrintButton",
             [](Form1& f, QWindow* w) {
                 f.Command6->setFocus(Qt::TabFocusReason);
                 QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
             }}),
    CaseName);

// Activates `window` when the watched dialog hides, as a window system
// may do before the dialog's answer is handled, and then looks.
class ActivateOnHide : public QObject {
public:
    ActivateOnHide(QWidget* window, std::function<void()> look) : window_(window), look_(std::move(look)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            QApplication::setActiveWindow(window_);
            look_();
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> look_;
};

// A pupil who moves a vertex by keys and prints by Ctrl+P gets the work on
// the page, without the marks of the keyboard's focus that the screen shows.
TEST_F(PrintTest, APageShowsNoFocusMark)
{
    if (!queue.isSet()) GTEST_SKIP() << whyNoQueue.toStdString();
    useDefaultPrinter(queue.name);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    while (QApplication::focusWidget() != f().gamen) QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_2);
    QTest::keyClick(window, Qt::Key_Right, Qt::ShiftModifier);
    const QRgb focus = f().palette().color(QPalette::Highlight).rgb();
    const QPoint mark = at(160, 500 + OverlayFocusMark::kRadius);
    const QPoint ring = f().gamenFrame->geometry().topLeft() + QPoint(-1, 300);
    ASSERT_EQ(shown().pixel(mark), focus);
    ASSERT_EQ(shown().pixel(ring), focus);

    // The window is active again as the name dialog closes, before the
    // print starts, as some window systems make it at once: the marks show
    // as it prints.
    bool markedWhilePrinting = false;
    ActivateOnHide activate(form.get(), [&] {
        markedWhilePrinting = f().vertexMark->isVisible() && f().gamenRing->isVisible();
    });
    ModalAnswers answers;
    answers.then([&](QWidget* d) {
        enter(d->findChild<QLineEdit*>(), QStringLiteral("田中"), Entry::Keys);
        d->installEventFilter(&activate);
        ModalAnswers::click(d, QDialogButtonBox::Ok);
    });
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 60000));
    EXPECT_EQ(answers.unanswered(), 0);
    ASSERT_TRUE(markedWhilePrinting);
    const std::vector<int> jobs = newJobs();
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_TRUE(queue.waitUntilCompleted(jobs[0], 30));
    const std::vector<QImage> pages = RenderPdf(queue.pdfOf(jobs[0]), 100);
    ASSERT_EQ(pages.size(), 1u);
    const PrintedPage printed(pages[0], f().size());
    EXPECT_FALSE(printed.showsNear(mark, focus, 2, 40));
    EXPECT_FALSE(printed.showsNear(ring, focus, 2, 40));
    EXPECT_TRUE(printed.showsNear(at(175, 490), Palette16[11]));  // B's sector, where B now stands
    // Back on the screen once the window is active again.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(shown().pixel(mark), focus);
    EXPECT_EQ(shown().pixel(ring), focus);
}

struct NameCase {
    const char* name;
    QString text;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class UnusualName : public PrintTest, public testing::WithParamInterface<NameCase> {};

// Pasted into the field, as typing cannot give tabs and control characters;
// the print ends at the message about the missing default printer.
TEST_P(UnusualName, ShowsAsTypedAndNothingBreaks)
{
    const QString name = GetParam().text;
    useDefaultPrinter(kMissingQueue);
    clickPrint(name, Entry::Paste);
    EXPECT_EQ(typed.size(), name.size());
    EXPECT_EQ(typed, name);
    EXPECT_EQ(f().Label7->text(), QStringLiteral("名前：") + name);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(unanswered, 0);
    EXPECT_FALSE(shown().isNull());  // the window still paints
}

INSTANTIATE_TEST_SUITE_P(Names, UnusualName, testing::Values(
    NameCase{"AMillionCharacters", QString(1'000'000, QChar(u'あ'))},
    NameCase{"Emoji", QStringLiteral("👩‍👩‍👧 はなこ 🎉🇯🇵")},
    NameCase{"RightToLeft", QStringLiteral("שלום مرحبا abc")},
    NameCase{"Tabs", QStringLiteral("太郎\t\t花子")},
    NameCase{"ControlCharacters", QStringLiteral("a\x01" "b\x1b" "c\x7f" "d\r\n")}),
    CaseName);

struct QueueStateCase {
    const char* name;
    const char* change;
    const char* told;
};

void PrintTo(const QueueStateCase& c, std::ostream* os) { *os << c.name; }

// The test queue put out of service for one print; the teardown always
// puts it back, whatever the test did.
class QueueOutOfService : public PrintTest, public testing::WithParamInterface<QueueStateCase> {
protected:
    void TearDown() override
    {
        QString failure;
        if (queue.isSet() && MayActAsAdministrator(failure)) {
            for (const char* restore : {"cancel -a", "cupsenable", "cupsaccept"})
                EXPECT_TRUE(RunAsAdministrator(QString(restore).split(' ') << queue.name, failure))
                    << failure.toStdString();
        }
        PrintTest::TearDown();
    }
};

TEST_P(QueueOutOfService, TellsWhyAndPrintsNothing)
{
    const QueueStateCase c = GetParam();
    if (!queue.isSet()) GTEST_SKIP() << whyNoQueue.toStdString();
    QString whyNot;
    if (!MayActAsAdministrator(whyNot)) GTEST_SKIP() << whyNot.toStdString();
    ASSERT_TRUE(RunAsAdministrator({c.change, queue.name}, whyNot)) << whyNot.toStdString();
    useDefaultPrinter(queue.name);
    clickPrint(QStringLiteral("高橋"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.section('\n', 0, 0), QStringLiteral("プリンター「%1」は%2").arg(queue.name, c.told));
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(f().Label7->text(), QStringLiteral("名前：高橋"));
    EXPECT_TRUE(newJobs().empty());
}

INSTANTIATE_TEST_SUITE_P(States, QueueOutOfService, testing::Values(
    QueueStateCase{"Stopped", "cupsdisable", "停止しています。"},
    QueueStateCase{"RefusingJobs", "cupsreject", "印刷を受け付けていません。"}),
    CaseName);

}  // namespace
