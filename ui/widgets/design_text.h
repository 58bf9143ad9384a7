#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>

// How a label sets its text so that it keeps the box the layout gives its
// caption at the design face, whatever face stands in for that face here.
// The stand-in is stretched across to the design's widths, and its em
// square stands where the design face has its own: the box is one em high,
// its top the face's ascent above the baseline. Where the caption's ink
// would overhang the box, the stretch is less and the text moves in, as
// the design face's ink lies inside its box; where it would be taller than
// the box, the face is set smaller. Other texts get the width the
// stretched face gives them, scaled as the layout's caption is, so that a
// label sized to its text still grows and shrinks with it.
class DesignText {
public:
    // An empty text keeps a box this wide.
    static constexpr int kEmptyWidth = 4;

    // `caption` is the layout's caption and `box` the size it has there.
    DesignText(const QFont& face, const QString& caption, QSize box);

    // The face stretched to the design's widths, to draw with.
    const QFont& font() const { return font_; }
    QSize boxOf(const QString& text) const;
    // Pixels from the top of the box down to the baseline.
    int baseline() const { return baseline_; }
    // Where the text starts in a box of that width: at its left or right
    // edge, moved as the caption had to move to keep its ink inside.
    double textLeft(const QString& text, int boxWidth, Qt::Alignment alignment = Qt::AlignLeft) const;

    // Whether the text, started at textLeft() on the baseline, inks only
    // pixels inside its box, drawn at one device pixel a pixel.
    bool inksInside(const QString& text, int boxWidth) const;

    // For a box whose lower part lies under another control: the baseline
    // rises so that capitals and digits stand in the middle of the top
    // `height` pixels, which stay in view.
    void keepCapitalsWithin(int height);

    // Measures the fit again with the face hinted so, as glyphs are hinted
    // differently at other device pixel ratios.
    void refit(QFont::HintingPreference hinting);

private:
    static constexpr qsizetype kMostAdvances = 512;
    void fit();
    double advanceOf(const QString& text) const;

    QFont face_;
    QString caption_;
    QSize box_;
    int capitalsHeight_ = 0;  // 0 unless keepCapitalsWithin() set it
    QFont font_;
    // Widths of the texts already measured: a readout shows the same few
    // dozen numbers again and again, and each measure lays the text out.
    mutable QHash<QString, double> advances_;
    double widthPerAdvance_ = 1;
    int height_ = 0;
    int baseline_ = 0;
    double ascent_ = 0;
    int shift_ = 0;
};
