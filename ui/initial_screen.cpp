// Start-up and the reset to the initial screen.
#include "ui/form1.h"

#include "ui/line_colour_options.h"
#include "ui/pen_options.h"
#include "ui/view/overlay_label.h"
#include "ui/view/overlay_line.h"
#include "ui/view/overlay_shape.h"
#include "ui/widgets/fonts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

void Form1::Load()
{
    setWindowTitle(QStringLiteral("Orvane (by Tellimo)"));
    MergePointerMoves(false);
    CreateGridLines();
    toolState.penColor = std::int16_t(kPenOptions[kFirstPen].colour);  // the pen the layout selects
    ShowInitialScreen();
}

void Form1::ShowInitialScreen()
{
    CancelPress();
    DrawingSurface& canvas = surface;
    canvas.penWidth = 3;
    canvas.clear();
    Shape1->setVisible(false);
    SetBold(Command4, false);
    for (auto [i, option] : Option1) option->setEnabled(false);
    for (auto [i, option] : Option2) option->setEnabled(false);
    for (auto [i, box] : Check1) box->setChecked(false);
    Option1(kFirstPen)->setChecked(true);
    Option2(kFirstLineColour)->setChecked(true);
    SetBold(Command3, false);
    SetBold(Command4, false);
    SetBold(Command5, false);
    // D Ｅ Ｆ Ｇ in a row at the top left, Ｐ Ｑ below the first two.
    for (int i = 3; i <= 8; ++i) {
        const bool secondRow = i > 6;
        Label2(i)->move(float(20 + 50 * (i - 3) - 200 * secondRow), float(20 + 50 * secondRow));
    }
    toolState.memoMode = 0;
    toolState.lineMode = 0;
    toolState.auxPanelOn = 0;
    toolState.activeLineSlot = 0;
    toolState.draggedVertex = 0;
    toolState.gridOn = 0;
    ToggleGrid();
    figure.ResetFigure();
    MeasureAngles();
    PaintAngleSectors();
    PlaceSidesAndLetters();
    Check2(0)->setChecked(false);
    Check2(1)->setChecked(false);
    for (int i : {0, 1, 2, 8}) ShowReadoutRow(i, false);
    for (auto [i, line] : Line4) line->setX(kParkedLineX, kParkedLineX);
    HideAuxPanel();
}

// Each side from its vertex to the next; each letter beside its vertex:
// 40 px left of it when x <= 400, 20 px left below 450, else at its x;
// 30 px above it when y <= 300, 10 px above below 350, else 10 px below.
void Form1::PlaceSidesAndLetters()
{
    for (int i = 0; i < figure.vertexCount; ++i) {
        const float x = figure.vertexX[i], y = figure.vertexY[i];
        Line1(i)->setVisible(true);
        Line1(i)->setSegment({figure.vertex(i), figure.vertex(i + 1)});
        Label2(i)->setVisible(true);
        Label2(i)->move(x - 20 - 20 * (x <= 400) + 20 * (x >= 450), y - 10 - 20 * (y <= 300) + 20 * (y >= 350));
    }
}
