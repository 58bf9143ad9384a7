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
#include "ui/view/overlay_label.h"
#include "ui/widgets/click_handling.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/state_buttons.h"
#include "ui/widgets/sunken_frame.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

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

QAccessibleInterface* AccessibleInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("Form1")) return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (QAccessibleInterface* area = DrawingAreaAccessible(className, object)) return area;
    return StateButtonAccessible(className, object);
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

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
    // group they belong to in front of their captions, and the readout and
    // trace boxes names that say what they do.
    for (auto [i, box] : Check1) box->setAccessibleName(Command5->text() + QLatin1Char(' ') + box->text());
    Check2(0)->setAccessibleName(QStringLiteral("角の大きさを表示"));
    Check2(1)->setAccessibleName(QStringLiteral("合計を表示"));
    Check3->setAccessibleName(QStringLiteral("跡を残す"));
    Check3->setAccessibleDescription(QStringLiteral("頂点を動かしたときに前の扇形を残す"));
    for (auto [i, box] : Check4) box->setAccessibleName(Label8->text() + QLatin1Char(' ') + box->text());
    for (auto [i, box] : Check5) box->setAccessibleName(Label9->text() + QLatin1Char(' ') + box->text());
    for (auto [i, option] : Option1)
        option->setAccessibleName(Command3->text() + QLatin1Char(' ') + Label4(int(kPenOptions[i].row))->text()
                                  + QLatin1Char(' ') + Text(kPenOptions[i].caption));
    for (auto [i, option] : Option2)
        option->setAccessibleName(QStringLiteral("直線の色 ") + Text(kLineColourOptions[i].caption));
    for (int k : {0, 1, 2, AngleMeasurement::kTotalIndex}) {
        Label3(k)->setBuddy(Label5(k));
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
        connect(option, &QAbstractButton::toggled, this, [this, option](bool chosen) {
            if (!chosen) return;
            for (QAbstractButton* other : options_->buttons())
                other->setFocusPolicy(other == option ? Qt::StrongFocus : Qt::FocusPolicy(Qt::StrongFocus & ~Qt::TabFocus));
        });
    }
}

// A readout to screen readers: its value with the degree sign, without the
// blank that pads the caption, and none while it is hidden.
void Form1::NameReadout(int k)
{
    QLabel* value = Label5(k);
    const QString name =
        value->isVisibleTo(this) ? value->text().trimmed() + Label6(k)->text() : QStringLiteral("非表示");
    if (value->accessibleName() != name) value->setAccessibleName(name);
}

// What screen readers read of the drawing area after its name: the vertex
// the keys move, or how to choose one, or that the tool in force takes no
// keys; then the angles and the total, each group only while its readouts
// show, so that the pupil can guess first.
// "頂点Ｂを選択中（横 190、縦 500）。∠Ａ 72°、∠Ｂ 45°、∠Ｃ 63°、合計 180°"
QString Form1::DescribeDrawingArea() const
{
    QString text;
    if (const int k = toolState.keyVertex; k != 0) {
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
        return Label3(i)->text() + QLatin1Char(' ') + QString::number(measurement.readout(i)) + QStringLiteral("°");
    };
    if (Check2(0)->isChecked()) {
        for (int i = 0; i < figure.vertexCount; ++i) text += readout(i) + QStringLiteral("、");
    } else {
        text += QStringLiteral("角の大きさは非表示、");
    }
    text += Check2(1)->isChecked() ? readout(AngleMeasurement::kTotalIndex) : QStringLiteral("合計は非表示");
    return text;
}
