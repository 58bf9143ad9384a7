// The measurement and its picture: the angles measured after every change
// of the figure, written into the readout captions, and the sectors painted
// from them; screen readers are told that the drawing area's description
// changed.
#include "ui/form1.h"

#include "drawing/angle_sector_painting.h"
#include "ui/widgets/design_label.h"

#include <QLabel>

namespace {
// The readout values keep their right edge next to the degree sign, so a
// three-digit value grows to the left.
template <typename Change>
void KeepRightEdge(QLabel* label, Change change)
{
    const int right = label->x() + label->width();
    change();
    label->adjustSize();
    label->move(right - label->width(), label->y());
}
}

void Form1::MeasureAngles()
{
    ::MeasureAngles(figure, measurement);
    for (int k = 0; k < figure.vertexCount; ++k) ShowReadoutCaption(k);
    ShowReadoutCaption(AngleMeasurement::kTotalIndex);
    gamen->descriptionChanged();
}

void Form1::RefitReadouts(QFont::HintingPreference hinting)
{
    for (auto [k, label] : Label5) KeepRightEdge(label, [&, label = label] { static_cast<DesignLabel*>(label)->refit(hinting); });
}

void Form1::PaintAngleSectors()
{
    ::PaintAngleSectors(surface, figure, measurement);
}

// A hidden readout takes its value, and its box follows once it shows: a
// drag with the readouts hidden then lays out no text, as measuring a value
// the box has not held yet lays the value out.
void Form1::ShowReadoutCaption(int k)
{
    QLabel* label = Label5(k);
    const QString caption = QString::fromStdString(measurement.caption[k]);
    if (label->text() == caption) return;
    if (label->isHidden())
        label->setText(caption);
    else
        KeepRightEdge(label, [&] { label->setText(caption); });
    NameReadout(k);
}

void Form1::FitReadoutToValue(int k)
{
    KeepRightEdge(Label5(k), [] {});
}

