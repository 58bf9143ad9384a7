// The "angle" and "ANGLE" boxes: each shows its readout rows while ticked.
#include "ui/form1.h"

#include <QCheckBox>
#include <QLabel>

void Form1::UpdateReadoutVisibility(int k)
{
    if (k == 1) {
        ShowReadoutRow(AngleMeasurement::kTotalIndex, Check2(1)->isChecked());
        MeasureAngles();
        return;
    }
    const bool shown = Check2(0)->isChecked();
    for (int i : {0, 1, 2}) ShowReadoutRow(i, shown);
    if (shown) MeasureAngles();
}

// The name, value and degree sign of vertex k's readout, or of the total's.
void Form1::ShowReadoutRow(int k, bool shown)
{
    if (shown) FitReadoutToValue(k);
    Label3(k)->setVisible(shown);
    Label5(k)->setVisible(shown);
    Label6(k)->setVisible(shown);
    NameReadout(k);
    gamen->descriptionChanged();
}
