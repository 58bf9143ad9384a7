// The measurement as the window shows it: the readout captions and the
// "angle" and "ANGLE" boxes that show them.
#include "ui/form1.h"

#include "drawing/angle_sector_painting.h"

#include <QCheckBox>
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
    DescribeMeasurement();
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
}

void Form1::UpdateReadoutVisibility(int k)
{
    if (k == 1) {
        const bool shown = Check2(1)->isChecked();
        Label3(8)->setVisible(shown);
        Label5(8)->setVisible(shown);
        Label6(8)->setVisible(shown);
        MeasureAngles();
        return;
    }
    const bool shown = Check2(0)->isChecked();
    for (int i : {0, 1, 2}) {
        Label3(i)->setVisible(shown);
        Label5(i)->setVisible(shown);
        Label6(i)->setVisible(shown);
    }
    if (shown) MeasureAngles();
}
