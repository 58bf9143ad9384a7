// The "angle" and "ANGLE" boxes: each shows its readout rows while ticked.
#include "ui/form1.h"

#include <QCheckBox>
#include <QLabel>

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
