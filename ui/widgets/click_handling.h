#pragma once

#include <QAbstractButton>
#include <QKeyEvent>
#include <QObject>

#include <utility>

// A check box's click handling runs whenever its tick changes, by the
// pupil's click or from code, and never when it does not; an option
// button's when it becomes selected. Both ride on the toolkit's change
// notification, so setting a state from code is exactly a click.
template <class Handler>
void OnCheckBoxClick(QAbstractButton* box, Handler handler)
{
    QObject::connect(box, &QAbstractButton::toggled, box, [handler = std::move(handler)](bool) { handler(); });
}

template <class Handler>
void OnOptionButtonClick(QAbstractButton* option, Handler handler)
{
    QObject::connect(option, &QAbstractButton::toggled, option, [handler = std::move(handler)](bool selected) {
        if (selected) handler();
    });
}

// Return and keypad Enter click a push button that has the focus, as Space
// does: the keys a dialog's buttons answer to.
class ClickOnReturn : public QObject {
public:
    explicit ClickOnReturn(QAbstractButton* button) : QObject(button) { button->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        if (!key->isAutoRepeat()) static_cast<QAbstractButton*>(watched)->click();
        return true;
    }
};
