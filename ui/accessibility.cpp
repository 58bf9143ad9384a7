// The window for the keyboard and for screen readers: every control's
// accessible name, which says what the control is for without the controls
// around it; the window as a frame, the drawing area as a canvas that
// describes the figure, the tool buttons with their state; the readouts
// labelled by their names; the Tab order; the drawing area as one Tab stop,
// which shows a ring around its frame while it has focus; the shortcuts,
// and Return on push buttons.
#include "ui/form1.h"

#include "ui/line_colour_options.h"
#include "ui/pen_options.h"
#include "ui/platform/screen_reader_news.h"
#include "ui/view/overlay_label.h"
#include "ui/widgets/click_handling.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/state_buttons.h"
#include "ui/widgets/sunken_frame.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Set on a control that screen readers do not read on its own.
constexpr const char* kUnread = "orvaneUnread";

// The indices of a table of option buttons in the order of their places on
// the window, left to right.
template <class Option, std::size_t n>
std::vector<int> LeftToRight(const Option (&options)[n])
{
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return options[a].left < options[b].left; });
    return order;
}

// The window to screen readers: a frame whose children are its controls
// but the degree signs, which the readout values' names carry.
class FrameInterface : public QAccessibleWidget {
public:
    explicit FrameInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return int(kept().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QAccessibleInterface*> children = kept();
        return index >= 0 && index < int(children.size()) ? children[std::size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QAccessibleInterface*> children = kept();
        const auto at = std::find(children.begin(), children.end(), child);
        return at == children.end() ? -1 : int(at - children.begin());
    }

private:
    std::vector<QAccessibleInterface*> kept() const
    {
        std::vector<QAccessibleInterface*> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && !child->object()->property(kUnread).toBool()) children.push_back(child);
        }
        return children;
    }
};

QAccessibleInterface* AccessibleInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("Form1")) return new FrameInterface(static_cast<QWidget*>(object));
    if (QAccessibleInterface* area = DrawingAreaAccessible(className, object)) return area;
    return StateButtonAccessible(className, object);
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// An angle's name and its unit as speech says them: speech leaves out the
// signs ∠ and ° at the usual level of punctuation.
QString SpokenAngleName(QString caption)
{
    return caption.replace(QStringLiteral("∠"), QStringLiteral("角"));
}
const QString kSpokenDegrees = QStringLiteral("度");

}  // namespace

void Form1::InstallAccessibleInterfaces()
{
    static const bool installed = (QAccessible::installFactory(&AccessibleInterface), true);
    Q_UNUSED(installed);
}

void Form1::SetUpKeyboardAndScreenReader()
{
    gamen->setFocusPolicy(Qt::StrongFocus);
    gamen->setAccessibleName(QStringLiteral("作図エリア"));
    gamenRing = new FocusRing(this, gamenFrame, gamen);
    static_cast<PanelButton*>(Command7)->setPanel(Label8);

    // The push buttons' captions stand alone; the boxes and options get the
    // group they belong to in front of their captions.
    for (auto [i, box] : Check1) box->setAccessibleName(Command5->text() + QLatin1Char(' ') + box->text());
    // The names of the readout and trace boxes say what they do, with the
    // caption that the pupil and the teacher see after it.
    auto withCaption = [](const char* utf8, const QAbstractButton* box) {
        return Text(utf8) + QStringLiteral("（") + box->text() + QStringLiteral("）");
    };
    Check2(0)->setAccessibleName(withCaption("角の大きさを表示", Check2(0)));
    Check2(1)->setAccessibleName(withCaption("合計を表示", Check2(1)));
    Check3->setAccessibleName(withCaption("跡を残す", Check3));
    Check3->setAccessibleDescription(QStringLiteral("頂点を動かしたときに前の扇形を残す"));
    for (auto [i, box] : Check4) box->setAccessibleName(Label8->text() + QLatin1Char(' ') + box->text());
    for (auto [i, box] : Check5) box->setAccessibleName(Label9->text() + QLatin1Char(' ') + box->text());
    for (auto [i, option] : Option1)
        option->setAccessibleName(Command3->text() + QLatin1Char(' ') + Label4(int(kPenOptions[i].row))->text()
                                  + QLatin1Char(' ') + Text(kPenOptions[i].caption));
    for (auto [i, option] : Option2)
        option->setAccessibleName(QStringLiteral("直線の色 ") + Text(kLineColourOptions[i].caption));
    // The readouts read as 角Ａ 72度: speech leaves out ∠ and ° at the
    // usual level of punctuation. The degree signs are in the values' names.
    for (int k : {0, 1, 2, AngleMeasurement::kTotalIndex}) {
        Label3(k)->setBuddy(Label5(k));
        Label3(k)->setAccessibleName(SpokenAngleName(Label3(k)->text()));
        Label6(k)->setProperty(kUnread, true);
        NameReadout(k);
    }
    gamen->setDescription([this] { return DescribeDrawingArea(); });

    // The shortcuts a teacher expects run what their buttons run.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this), &QShortcut::activated, this, [this] { PrintWithName(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this, [this] { QuitProgram(); });
    Command6->setAccessibleDescription(QStringLiteral("Ctrl+P"));
    Command2->setAccessibleDescription(QStringLiteral("Ctrl+Q"));
    for (QPushButton* button : findChildren<QPushButton*>()) new ClickOnReturn(button);

    // The top row left to right, each tool followed by its choices; the
    // drawing area; the right column top to bottom, the parallels' column
    // before the extensions' column.
    std::vector<QWidget*> order{Command5};
    for (int i : LeftToRight(kLineColourOptions)) order.push_back(Option2(i));
    for (auto [i, box] : Check1) order.push_back(box);
    order.push_back(Command3);
    for (PenRow row : {PenRow::Thick, PenRow::Thin})
        for (int i : LeftToRight(kPenOptions))
            if (kPenOptions[i].row == row) order.push_back(Option1(i));
    order.insert(order.end(), {Command1, gamen, Command4, Check2(0), Check2(1), Command7});
    for (auto [i, box] : Check4) order.push_back(box);
    for (auto [i, box] : Check5) order.push_back(box);
    order.insert(order.end(), {Check3, Command6, Command2});
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // The keyboard starts at the first stop.
    order.front()->setFocus(Qt::OtherFocusReason);

    // The toolkit makes an exclusive group of options one Tab stop, the
    // option that last had the focus, and the arrow keys move the choice
    // within it. The seventeen options form one group, but only the pens or
    // only the line colours are enabled at a time; so the stop follows the
    // chosen option, which always lies in the set in use.
    for (QAbstractButton* option : options_->buttons()) {
        connect(option, &QAbstractButton::toggled, option, [this, option](bool chosen) {
            if (!chosen) return;
            for (QAbstractButton* other : options_->buttons())
                other->setFocusPolicy(other == option ? Qt::StrongFocus : Qt::FocusPolicy(Qt::StrongFocus & ~Qt::TabFocus));
        });
    }
}

// A readout to screen readers: its value in degrees, without the blank that
// pads the caption, and none while it is hidden.
void Form1::NameReadout(int k)
{
    QLabel* value = Label5(k);
    const QString name = value->isVisibleTo(this) ? value->text().trimmed() + kSpokenDegrees : QStringLiteral("非表示");
    if (value->accessibleName() != name) value->setAccessibleName(name);
}

// What screen readers read of the drawing area after its name: the vertex
// the keys move, or how to choose one, or that the tool in force takes no
// keys; then the angles and the total, each group only while its readouts
// show, so that the pupil can guess first.
// "頂点Ｂを選択中（横 190、縦 500）。角Ａ 72度、角Ｂ 45度、角Ｃ 63度、合計 180度"
QString Form1::DescribeDrawingArea() const
{
    QString text;
    if (const int i = toolState.keyLetter - 1; i >= 0) {
        const QRectF box = Label2(i)->box();
        text = QStringLiteral("文字%1を選択中（横 %2、縦 %3）。")
                   .arg(Label2(i)->text())
                   .arg(std::lround(box.left()))
                   .arg(std::lround(box.top()));
    } else if (const int k = toolState.keyVertex; k != 0) {
        const Point v = figure.vertex(k - 1);
        text = QStringLiteral("頂点%1を選択中（横 %2、縦 %3）。")
                   .arg(Label2(k - 1)->text())
                   .arg(std::lround(v.x))
                   .arg(std::lround(v.y));
    } else if (ToolInForce(toolState) != Tool::VertexDrag) {
        const QPushButton* tool = ToolInForce(toolState) == Tool::MemoPen ? Command3 : Command5;
        text = tool->text() + QStringLiteral("の間は、キーで頂点を動かせません。");
    } else {
        text = QStringLiteral("頂点は選ばれていません。1、2、3 キーで選び、矢印キーで動かします。");
    }
    auto readout = [&](int i) {
        return SpokenAngleName(Label3(i)->text()) + QLatin1Char(' ') + QString::number(measurement.readout(i))
               + kSpokenDegrees;
    };
    if (Check2(0)->isChecked()) {
        for (int i = 0; i < figure.vertexCount; ++i) text += readout(i) + QStringLiteral("、");
    } else {
        text += QStringLiteral("角の大きさは非表示、");
    }
    text += Check2(1)->isChecked() ? readout(AngleMeasurement::kTotalIndex) : QStringLiteral("合計は非表示");
    return text;
}

// A message read to the pupil by the screen reader about what just
// happened, once the window has the focus again: a dialog that has just
// closed hands it back in the window system's own time, and the screen
// reader, which reads the control that gets the focus, would take a message
// told before that for one about the dialog and drop it. A message the
// window does not get back to within a few seconds is dropped.
void Form1::TellPupil(const QString& message)
{
    untoldMessage_ = message;
    if (!tellTimer_) {
        tellTimer_ = new QTimer(this);
        tellTimer_->setInterval(kTellTry);
        connect(tellTimer_, &QTimer::timeout, this, [this] {
            QWidget* focused = QApplication::focusWidget();
            const bool back = QGuiApplication::focusWindow() == windowHandle() && focused && focused->window() == this;
            if (!back && std::chrono::steady_clock::now() < tellUntil_) return;
            if (back) TellMessage(focused, untoldMessage_);
            untoldMessage_.clear();
            tellTimer_->stop();
        });
    }
    tellUntil_ = std::chrono::steady_clock::now() + kTellWithin;
    tellTimer_->start();
}
