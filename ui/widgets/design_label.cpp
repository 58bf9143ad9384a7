#include "ui/widgets/design_label.h"

#include <QPainter>

DesignLabel::DesignLabel(const QString& caption, const DesignText& design, QWidget* parent)
    : QLabel(caption, parent), design_(design)
{
    setFont(design_.font());
}

void DesignLabel::refit(QFont::HintingPreference hinting)
{
    design_.refit(hinting);
    setFont(design_.font());
    update();
}

// The background is the widget's own; the text stands on the design's
// baseline, at the left or the right of the box.
void DesignLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(design_.font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPointF(design_.textLeft(text(), width(), alignment()), design_.baseline()), text());
}
