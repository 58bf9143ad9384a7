// The 補助線 panel: parallels through the opposite vertex and extensions of
// the sides, each shown while its box is ticked.
#include "ui/form1.h"

#include "geometry/auxiliary_lines.h"
#include "ui/view/overlay_line.h"

#include <QCheckBox>
#include <QLabel>

namespace {

void Show(OverlayLine* line, const Segment& s)
{
    line->setEnds(s.start.x, s.start.y, s.end.x, s.end.y);
    line->setVisible(true);
}

}  // namespace

void Form1::UpdateParallelLine(int k)
{
    if (!Check4(k)->isChecked()) {
        Line5(k)->setVisible(false);
        return;
    }
    Show(Line5(k), ParallelLine(figure, k));
}

void Form1::UpdateExtensionRay(int k)
{
    if (!Check5(k)->isChecked()) {
        Line6(k)->setVisible(false);
        return;
    }
    Show(Line6(k), ExtensionRay(figure, k));
}

void Form1::ToggleAuxPanel()
{
    const bool show = toolState.auxPanelOn == 0;
    Label8->setVisible(show);
    Label9->setVisible(show);
    for (auto [k, box] : Check4) {
        if (!show) box->setChecked(false);
        box->setVisible(show);
        if (!show) Line5(k)->setVisible(false);
    }
    for (auto [k, box] : Check5) {
        if (!show) box->setChecked(false);
        box->setVisible(show);
        if (!show) Line6(k)->setVisible(false);
    }
    toolState.auxPanelOn = show ? 1 : 0;
}
