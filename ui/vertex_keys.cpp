// Moving a vertex or a letter without a mouse. While the drawing area has
// the focus, 1, 2 and 3 choose Ａ, Ｂ or Ｃ, the letters' own keys d, e,
// f, g, p and q choose the letter D, Ｅ, Ｆ, Ｇ, Ｐ or Ｑ; the arrow keys
// move the choice by a pixel, with Shift by ten, and Escape lets go. Each
// arrow key moves a vertex by one drag step, the same as a pointer move by
// as much, and a letter as a drop by as much would. The choice is a press
// held by the keys: the mouse pressing on the area, a switch of tool, the
// reset or the focus going to another control end it, as a release ends a
// drag.
#include "ui/form1.h"

#include "ui/view/overlay_focus_mark.h"

#include <iterator>

namespace {

constexpr int kShiftKey = 1;
constexpr float kStep = 1, kShiftStep = 10;  // pixels

// The letter a key chooses, as its index among the letters; -1 for none.
int LetterOfKey(int key)
{
    constexpr int kKeys[] = {Qt::Key_D, Qt::Key_E, Qt::Key_F, Qt::Key_G, Qt::Key_P, Qt::Key_Q};
    constexpr int kFirstLetter = 3;  // D
    for (int i = 0; i < int(std::size(kKeys)); ++i)
        if (kKeys[i] == key) return kFirstLetter + i;
    return -1;
}

}  // namespace

bool Form1::GamenKeyDown(int key, int shift)
{
    // Ctrl and Alt keys mean other things.
    if ((shift & ~kShiftKey) != 0) return false;
    // Letters move in every mode, as they are dragged in every mode.
    if (const int letter = LetterOfKey(key); letter >= 0 && shift == 0) {
        ChooseKeyLetter(letter);
        return true;
    }
    if (key == Qt::Key_Escape && toolState.keyLetter != 0) {
        LetGoKeyChoice();
        return true;
    }
    const float step = (shift & kShiftKey) != 0 ? kShiftStep : kStep;
    float dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: break;
    }
    const bool arrow = dx != 0 || dy != 0;
    if (arrow && toolState.keyLetter != 0) {
        KeyLetterStep(toolState.keyLetter - 1, dx, dy);
        return true;
    }
    // The memo pen and the line tool stay mouse tools, and a vertex the
    // mouse holds is the mouse's.
    if (ToolInForce(toolState) != Tool::VertexDrag || toolState.draggedVertex != 0) return false;
    if (key >= Qt::Key_1 && key < Qt::Key_1 + figure.vertexCount) {
        ChooseKeyVertex(key - Qt::Key_0);
        return true;
    }
    if (toolState.keyVertex == 0) return false;
    if (key == Qt::Key_Escape) {
        LetGoKeyChoice();
        return true;
    }
    if (!arrow) return false;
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
    if (toAnotherControl) LetGoKeyChoice();
    ShowVertexMark();
}

void Form1::ChooseKeyVertex(int k)
{
    toolState.keyLetter = 0;
    toolState.keyVertex = std::int16_t(k);
    ShowVertexMark();
    gamen->descriptionChanged();
}

void Form1::ChooseKeyLetter(int index)
{
    toolState.keyVertex = 0;
    toolState.keyLetter = std::int16_t(index + 1);
    ShowVertexMark();
    gamen->descriptionChanged();
}

void Form1::LetGoKeyChoice()
{
    if (toolState.keyVertex == 0 && toolState.keyLetter == 0) return;
    toolState.keyVertex = 0;
    toolState.keyLetter = 0;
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
