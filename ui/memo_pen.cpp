// The memo pen: freehand strokes on the canvas in five colours and two
// widths, and an eraser in two sizes with its grey ring.
#include "ui/form1.h"

#include "drawing/palette16.h"
#include "ui/pen_options.h"
#include "ui/view/overlay_shape.h"
#include "ui/widgets/fonts.h"

#include <QPushButton>
#include <QRadioButton>

void Form1::ToggleMemoMode()
{
    CancelPress();
    if (toolState.memoMode == 0) {
        for (auto [i, option] : Option1) option->setEnabled(true);
        for (auto [i, option] : Option2) option->setEnabled(false);
        Option1(kFirstPen)->setChecked(true);
        toolState.memoMode = 1;
        SetBold(Command3, true);
        SetBold(Command5, false);
        SetBold(Command7, false);
    } else {
        for (auto [i, option] : Option1) option->setEnabled(false);
        toolState.memoMode = 0;
        SetBold(Command3, false);
        if (toolState.auxPanelOn == 1) SetBold(Command7, true);
        Shape1->setVisible(false);
    }
    toolState.lineMode = 0;
}

void Form1::SelectPenOption(int k)
{
    Shape1->setVisible(false);
    const PenOption& pen = kPenOptions[k];
    toolState.penColor = std::int16_t(pen.colour);
    surface.penWidth = pen.penWidth;
    if (pen.ringWidth != 0) {
        const QRectF ring = Shape1->box();
        Shape1->setBox(QRectF(ring.x(), ring.y(), pen.ringWidth, ring.height()));
        Shape1->setVisible(true);
    }
}

// Every move, in every mode, centres the ring on the pointer, shown or not.
void Form1::FollowEraserRing(float x, float y)
{
    const QRectF ring = Shape1->box();
    Shape1->setBox(QRectF(x - float(ring.width()) / 2, y - float(ring.height()) / 2, ring.width(), ring.height()));
}

// The press is the stroke's first point; nothing is drawn until a move.
void Form1::MemoPenPress(float, float)
{
    toolState.penIsDown = 1;
}

// A segment from the last press or move to here.
void Form1::MemoPenMove(float x, float y)
{
    if (toolState.penIsDown == 0) return;
    surface.drawLine(toolState.lastX, toolState.lastY, x, y, Palette16[toolState.penColor]);
}

// Nothing is drawn at the release.
void Form1::MemoPenRelease(float, float)
{
    toolState.penIsDown = 0;
}

void Form1::MemoPenCancel()
{
    MemoPenRelease(toolState.lastX, toolState.lastY);
}
