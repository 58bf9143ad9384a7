// Moving a vertex without a mouse. While the drawing area has the focus,
// 1, 2 and 3 choose Ａ, Ｂ or Ｃ, the arrow keys move it by a pixel, with
// Shift by ten, and Escape lets go. Each arrow key is one drag step, the
// same as a pointer move by as much. The choice is a press held by the
// keys: the mouse pressing on the area, a switch of tool, the reset or the
// focus going to another control end it, as a release ends a drag.
#include "ui/form1.h"

#include "ui/view/overlay_focus_mark.h"

namespace {

constexpr int kShiftKey = 1;
constexpr float kStep = 1, kShiftStep = 10;  // pixels

}  // namespace

bool Form1::GamenKeyDown(int key, int shift)
{
    // The memo pen and the line tool stay mouse tools, and a vertex the
    // mouse holds is the mouse's; Ctrl and Alt keys mean other things.
    if (ToolInForce(toolState) != Tool::VertexDrag || toolState.draggedVertex != 0 || (shift & ~kShiftKey) != 0)
        return false;
    if (key >= Qt::Key_1 && key < Qt::Key_1 + figure.vertexCount) {
        ChooseKeyVertex(key - Qt::Key_0);
        return true;
    }
    if (toolState.keyVertex == 0) return false;
    const float step = (shift & kShiftKey) != 0 ? kShiftStep : kStep;
    float dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    case Qt::Key_Escape:
        LetGoKeyVertex();
        return true;
    default:
        return false;
    }
    VertexDragStep(toolState.keyVertex, dx, dy);
    ShowVertexMark();
    return true;
}

void Form1::GamenGotFocus()
{
    ShowVertexMark();
}

void Form1::GamenLostFocus(bool toAnotherControl)
{
    if (toAnotherControl) LetGoKeyVertex();
    ShowVertexMark();
}

void Form1::ChooseKeyVertex(int k)
{
    toolState.keyVertex = std::int16_t(k);
    ShowVertexMark();
    gamen->descriptionChanged();
}

void Form1::LetGoKeyVertex()
{
    if (toolState.keyVertex == 0) return;
    toolState.keyVertex = 0;
    ShowVertexMark();
    gamen->descriptionChanged();
}

// The mark shows only while the keys can move the vertex.
void Form1::ShowVertexMark()
{
    const int k = toolState.keyVertex;
    if (k != 0) vertexMark->setCentre(figure.vertex(k - 1));
    vertexMark->setVisible(k != 0 && gamen->hasFocus());
}
