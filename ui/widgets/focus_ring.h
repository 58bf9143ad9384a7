#pragma once

#include <QWidget>

// A 2-pixel ring in the highlight colour just outside `around`, on the
// window's background, shown only while `watched` has the focus. It lies
// below every other control and takes no mouse events.
class FocusRing : public QWidget {
public:
    static constexpr int kWidth = 2;

    FocusRing(QWidget* parent, QWidget* around, QWidget* watched);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
