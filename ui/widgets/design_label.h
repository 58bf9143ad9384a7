#pragma once

#include "ui/widgets/design_text.h"

#include <QLabel>

// A label on the window that sizes itself to its text as the design face
// would (DesignText): adjustSize() gives it the layout's box for its caption.
class DesignLabel : public QLabel {
public:
    DesignLabel(const QString& caption, const DesignText& design, QWidget* parent);

    QSize sizeHint() const override { return design_.boxOf(text()); }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The fit measured again for glyphs hinted so; the label keeps its box.
    void refit(QFont::HintingPreference hinting);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DesignText design_;
};
