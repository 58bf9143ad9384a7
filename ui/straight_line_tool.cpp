// The straight-line tool: up to eight lines, one per numbered slot, drawn
// by pressing, dragging and releasing; unticking a slot's box deletes its
// line. The tool switches itself off when no slot is left.
#include "ui/form1.h"

#include "drawing/palette16.h"
#include "ui/line_colour_options.h"
#include "ui/view/overlay_line.h"
#include "ui/view/overlay_shape.h"
#include "ui/widgets/fonts.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

int Form1::FindFreeLineSlot() const
{
    for (int i = 0; i < 8; ++i)
        if (!Check1(i)->isChecked()) return i + 1;
    return 0;
}

void Form1::ToggleLineTool()
{
    CancelPress();
    if (toolState.lineMode != 0) {
        for (auto [i, option] : Option2) option->setEnabled(false);
        toolState.lineMode = 0;
        SetBold(Command5, false);
        if (toolState.auxPanelOn == 1) SetBold(Command7, true);
        return;
    }
    toolState.activeLineSlot = std::int16_t(FindFreeLineSlot());
    if (toolState.activeLineSlot == 0) return;
    for (auto [i, option] : Option2) option->setEnabled(true);
    for (auto [i, option] : Option1) option->setEnabled(false);
    Shape1->setVisible(false);
    Option2(kFirstLineColour)->setChecked(true);
    toolState.lineMode = 1;
    SetBold(Command5, true);
    SetBold(Command3, false);
    SetBold(Command7, false);
    toolState.memoMode = 0;
}

void Form1::SelectLineColor(int k)
{
    Shape1->setVisible(false);
    toolState.lineColor = std::int16_t(kLineColourOptions[k].colour);
}

void Form1::ReleaseLineSlot(int k)
{
    if (Check1(k)->isChecked()) return;
    Line4(k)->setX(kParkedLineX, kParkedLineX);
}

// The line starts as a dot in the active slot, in the colour chosen now.
void Form1::StraightLinePress(float x, float y)
{
    toolState.lineInProgress = 1;
    OverlayLine* line = Line4(toolState.activeLineSlot - 1);
    line->setColour(Palette16[toolState.lineColor]);
    line->setEnds(x, y, x, y);
}

// The rubber band: the line's end follows the pointer.
void Form1::StraightLineMove(float x, float y)
{
    if (toolState.lineInProgress == 0) return;
    Line4(toolState.activeLineSlot - 1)->setEnd(x, y);
}

// The line ends here and takes its slot; the next line goes to the first
// free slot, and with none left the tool switches itself off.
void Form1::StraightLineRelease(float x, float y)
{
    if (toolState.lineInProgress == 0) return;
    const int slot = toolState.activeLineSlot;
    Line4(slot - 1)->setEnd(x, y);
    Check1(slot - 1)->setChecked(true);
    toolState.lineInProgress = 0;
    toolState.activeLineSlot = std::int16_t(FindFreeLineSlot());
    if (toolState.activeLineSlot == 0) ToggleLineTool();
}

// The line ends where its end stands now.
void Form1::StraightLineCancel()
{
    if (toolState.lineInProgress == 0) return;
    const OverlayLine* line = Line4(toolState.activeLineSlot - 1);
    StraightLineRelease(line->x2(), line->y2());
}
