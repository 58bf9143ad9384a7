// The measurement and its picture: the angles measured after every change
// of the figure, written into the readout captions, and the sectors painted
// from them; screen readers are told that the drawing area's description
// changed.
#include "ui/form1.h"

#include "drawing/angle_sector_painting.h"

#include <QLabel>

namespace {
// The readout values keep their right edge next to the degree sign, so a
// three-digit value grows to the left.
constexpr int kReadoutRightEdge = 1008;
}

void Form1::MeasureAngles()
{
    ::MeasureAngles(figure, measurement);
    for (int k = 0; k < figure.vertexCount; ++k) ShowReadoutCaption(k);
    ShowReadoutCaption(AngleMeasurement::kTotalIndex);
    gamen->descriptionChanged();
}

void Form1::PaintAngleSectors()
{
    ::PaintAngleSectors(gamen->surface(), figure, measurement);
}

void Form1::ShowReadoutCaption(int k)
{
    QLabel* label = Label5(k);
    const QString caption = QString::fromStdString(measurement.caption[k]);
    if (label->text() == caption) return;
    label->setText(caption);
    label->adjustSize();
    label->move(kReadoutRightEdge - label->width(), label->y());
    NameReadout(k);
}

