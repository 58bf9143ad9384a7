// The window for the keyboard and for screen readers: every control's
// accessible name and, where a caption alone is ambiguous, a description;
// the Tab order; the drawing area as one Tab stop, which describes the
// current measurement and shows a ring around its frame while it has focus.
#include "ui/form1.h"

#include "ui/sunken_frame.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

namespace {

// A 2-pixel ring in the highlight colour just outside the drawing area's
// frame, on the window's background. It lies below every other control,
// takes no mouse events and shows only while the drawing area has focus,
// which only the keyboard gives it.
class FocusRing : public QWidget {
public:
    static constexpr int kWidth = 2;

    FocusRing(QWidget* parent, QWidget* around)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(around->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
        hide();
        lower();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor colour = palette().color(QPalette::Highlight);
        const int w = width(), h = height();
        painter.fillRect(0, 0, w, kWidth, colour);
        painter.fillRect(0, h - kWidth, w, kWidth, colour);
        painter.fillRect(0, kWidth, kWidth, h - 2 * kWidth, colour);
        painter.fillRect(w - kWidth, kWidth, kWidth, h - 2 * kWidth, colour);
    }
};

// Shows the ring while the watched widget has focus.
class FocusRingSwitch : public QObject {
public:
    FocusRingSwitch(QWidget* watched, QWidget* ring)
        : QObject(watched), ring_(ring)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) ring_->show();
        if (event->type() == QEvent::FocusOut) ring_->hide();
        return false;
    }

private:
    QWidget* ring_;
};

}  // namespace

void Form1::SetUpKeyboardAndScreenReader()
{
    gamen->setFocusPolicy(Qt::TabFocus);
    gamen->setAccessibleName(QStringLiteral("作図エリア"));
    new FocusRingSwitch(gamen, new FocusRing(this, gamenFrame));

    for (QAbstractButton* control : findChildren<QAbstractButton*>()) control->setAccessibleName(control->text());
    // The same colour stands in three groups; the description tells them apart.
    for (int i : {4, 5, 6, 10, 11, 7}) Option1(i)->setAccessibleDescription(QStringLiteral("メモ・") + Label4(0)->text());
    for (int i : {0, 1, 2, 8, 9, 3}) Option1(i)->setAccessibleDescription(QStringLiteral("メモ・") + Label4(1)->text());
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
    for (int i : {0, 4, 2, 1, 3}) order.push_back(Option2(i));  // 赤 黄 青 緑 黒, left to right
    for (auto [i, box] : Check1) order.push_back(box);
    order.push_back(Command3);
    for (int i : {4, 5, 6, 10, 11, 7}) order.push_back(Option1(i));  // 太字
    for (int i : {0, 1, 2, 8, 9, 3}) order.push_back(Option1(i));    // 細字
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

void Form1::DescribeMeasurement()
{
    QString text;
    auto add = [&](int k) {
        if (!text.isEmpty()) text += QStringLiteral("、");
        text += Label3(k)->text() + QLatin1Char(' ') + QString::number(measurement.readout(k)) + QStringLiteral("°");
    };
    for (int k = 0; k < figure.vertexCount; ++k) add(k);
    add(AngleMeasurement::kTotalIndex);
    // Announced only when the angles change, not at every drag step.
    if (gamen->accessibleDescription() != text) gamen->setAccessibleDescription(text);
}
