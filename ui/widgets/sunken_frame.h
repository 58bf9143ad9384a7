#pragma once

#include <QWidget>

// A sunken three-dimensional border, 2 pixels wide on every side: dark
// above and to the left, light below and to the right.
class SunkenFrame : public QWidget {
public:
    static constexpr int kBorder = 2;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
