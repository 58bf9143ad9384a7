#pragma once

#include <QAbstractButton>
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
