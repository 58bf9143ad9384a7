// The 補助線 panel: parallels through the opposite vertex and extensions of
// the sides, each shown while its box is ticked.
#include "ui/form1.h"

#include "geometry/auxiliary_lines.h"
#include "ui/view/overlay_line.h"

#include <QCheckBox>
#include <QLabel>

void Form1::UpdateParallelLine(int k)
{
    const bool shown = Check4(k)->isChecked();
    if (shown) Line5(k)->setSegment(ParallelLine(figure, k));
    Line5(k)->setVisible(shown);
}

void Form1::UpdateExtensionRay(int k)
{
    const bool shown = Check5(k)->isChecked();
    if (shown) Line6(k)->setSegment(ExtensionRay(figure, k));
    Line6(k)->setVisible(shown);
}

void Form1::ToggleAuxPanel()
{
    if (toolState.auxPanelOn == 0) {
        Label8->show();
        Label9->show();
        for (auto [k, box] : Check4) box->show();
        for (auto [k, box] : Check5) box->show();
        toolState.auxPanelOn = 1;
    } else {
        HideAuxPanel();
        toolState.auxPanelOn = 0;
    }
}

// Hiding the panel unticks every box and hides every line, the reset's too.
void Form1::HideAuxPanel()
{
    Label8->hide();
    Label9->hide();
    for (auto [k, box] : Check4) {
        box->setChecked(false);
        box->hide();
        Line5(k)->setVisible(false);
    }
    for (auto [k, box] : Check5) {
        box->setChecked(false);
        box->hide();
        Line6(k)->setVisible(false);
    }
}
