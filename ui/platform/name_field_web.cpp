// The page's text field over the name dialog's line edit: the toolkit in
// the browser hands a line edit no input method's composition, and a tablet
// shows its touch keyboard for a text field of the page only. The page
// lays the field out when the module's orvaneLendField is called, and
// takes it away at orvaneReturnField; it reports what the field holds
// through orvaneFieldTyped and the end of the dialog through
// orvaneFieldEnded.
#include "ui/platform/name_field.h"
#include "ui/platform/screen_scale.h"

#include <QEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

namespace {

QPointer<QInputDialog> lentTo;  // the dialog whose line edit the page's field stands for

void CallPage(const char* name, const QRect& box = {}, const QString& text = {})
{
    const emscripten::val page = emscripten::val::module_property(name);
    if (page.isUndefined()) return;
    if (box.isNull()) {
        page();
        return;
    }
    page(box.x(), box.y(), box.width(), box.height(), emscripten::val(text.toStdString()));
}

void Typed(const std::string& text)
{
    if (lentTo) lentTo->setTextValue(QString::fromStdString(text));
}

void Ended(bool accepted)
{
    if (!lentTo) return;
    if (accepted)
        lentTo->accept();
    else
        lentTo->reject();
}

// Lays the page's field over the line edit once the dialog is shown, and
// takes it away when the dialog goes.
class Lender final : public QObject {
public:
    explicit Lender(QInputDialog* dialog) : QObject(dialog), dialog_(dialog) { dialog->installEventFilter(this); }
    ~Lender() override { Return(); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) QTimer::singleShot(0, this, &Lender::Lend);
        if (event->type() == QEvent::Hide) Return();
        return false;
    }

private:
    void Lend()
    {
        auto* field = dialog_->findChild<QLineEdit*>();
        if (!field || !dialog_->isVisible()) return;
        lentTo = dialog_;
        lent_ = true;
        // The page lays its field out in its own pixels: the window's scale
        // over the one the browser gives by itself.
        const double perPagePixel = ScaleOf(field->screen()) / OwnScaleOf(field->screen());
        const QRectF box(QPointF(field->mapToGlobal(QPoint(0, 0))) * perPagePixel, QSizeF(field->size()) * perPagePixel);
        CallPage("orvaneLendField", box.toRect(), field->text());
    }

    void Return()
    {
        if (!lent_) return;
        lent_ = false;
        if (lentTo == dialog_) lentTo = nullptr;
        CallPage("orvaneReturnField");
    }

    QInputDialog* dialog_;
    bool lent_ = false;
};

}  // namespace

EMSCRIPTEN_BINDINGS(orvane_name_field)
{
    emscripten::function("orvaneFieldTyped", &Typed);
    emscripten::function("orvaneFieldEnded", &Ended);
}

void LendPlatformField(QInputDialog* dialog)
{
    new Lender(dialog);
}
