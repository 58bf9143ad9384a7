// The window for the keyboard and for screen readers: every control's
// accessible name and, where a caption alone is ambiguous, a description;
// the Tab order; the drawing area as one Tab stop, which shows a ring
// around its frame while it has focus (its description of the angles is
// written with the measurement).
#include "ui/form1.h"

#include "ui/line_colour_options.h"
#include "ui/pen_options.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/state_buttons.h"
#include "ui/widgets/sunken_frame.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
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
    std::ranges::stable_sort(order, {}, [&](int i) { return options[i].left; });
    return order;
}

QAccessibleInterface* AccessibleInterface(const QString& className, QObject* object)
{
    return StateButtonAccessible(className, object);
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

    for (QAbstractButton* control : findChildren<QAbstractButton*>()) control->setAccessibleName(control->text());
    // The same colour stands in three groups; the description tells them apart.
    for (auto [i, option] : Option1)
        option->setAccessibleDescription(QStringLiteral("メモ・") + Label4(int(kPenOptions[i].row))->text());
    for (auto [i, option] : Option2) option->setAccessibleDescription(QStringLiteral("直線の色"));
    for (auto [i, box] : Check1) box->setAccessibleDescription(Command5->text());
    for (auto [i, box] : Check4) box->setAccessibleDescription(Label8->text());
    for (auto [i, box] : Check5) box->setAccessibleDescription(Label9->text());
    Check2(0)->setAccessibleDescription(Label3(0)->text() + QStringLiteral("、") + Label3(1)->text()
                                        + QStringLiteral("、") + Label3(2)->text() + QStringLiteral("の表示"));
    Check2(1)->setAccessibleDescription(Label3(8)->text() + QStringLiteral("の表示"));
    Check3->setAccessibleDescription(QStringLiteral("頂点を動かしたときに前の扇形を残す"));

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
