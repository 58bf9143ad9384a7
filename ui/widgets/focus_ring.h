#pragma once

#include <QWidget>

// A 2-pixel ring in the highlight colour just outside `around`, on the
// window's background, shown while `watched` has the focus and the
// keyboard is in use in the window (Tab has moved the focus, or a key was
// pressed in `watched`): as the toolkit shows its own focus frames, so that
// a click alone leaves the look as it was. It lies below every other
// control and takes no mouse events.
class FocusRing : public QWidget {
public:
    static constexpr int kWidth = 2;

    FocusRing(QWidget* parent, QWidget* around, QWidget* watched);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
