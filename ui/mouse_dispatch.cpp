// The three mouse handlers of the drawing area. Each hands the event to the
// tool in force through the entry points every tool has: a left press, any
// move, any release, and the cancel of a press still held. In every mode
// the eraser ring follows each move first, a right press wipes the canvas,
// and lastX, lastY keep the position of every press and move. Any press
// takes over from the keys a vertex they hold.
#include "ui/form1.h"

#include <functional>

Form1::ToolEntries Form1::EntriesOf(Tool tool)
{
    switch (tool) {
    case Tool::MemoPen:
        return {&Form1::MemoPenPress, &Form1::MemoPenMove, &Form1::MemoPenRelease, &Form1::MemoPenCancel};
    case Tool::StraightLine:
        return {&Form1::StraightLinePress, &Form1::StraightLineMove, &Form1::StraightLineRelease,
                &Form1::StraightLineCancel};
    case Tool::VertexDrag:
        break;
    }
    return {&Form1::VertexDragPress, &Form1::VertexDragMove, &Form1::VertexDragRelease, &Form1::VertexDragCancel};
}

void Form1::GamenMouseDown(int button, int, float x, float y)
{
    LetGoKeyChoice();
    if (button == 1) std::invoke(EntriesOf(ToolInForce(toolState)).press, this, x, y);
    if (button == 2) WipeCanvas();
    toolState.lastX = x;
    toolState.lastY = y;
}

// What a move does depends on the tool flags alone, not on the buttons held.
void Form1::GamenMouseMove(int, int, float x, float y)
{
    FollowEraserRing(x, y);
    std::invoke(EntriesOf(ToolInForce(toolState)).move, this, x, y);
    toolState.lastX = x;
    toolState.lastY = y;
}

// Any button's release ends what the press began; the position is not kept.
void Form1::GamenMouseUp(int, int, float x, float y)
{
    std::invoke(EntriesOf(ToolInForce(toolState)).release, this, x, y);
}

// The keyboard can switch a tool or reset while the mouse still holds a
// vertex, a stroke or a line, or the keys a vertex. What that press began
// ends first, as its release would have ended it, so nothing is left
// half-done.
void Form1::CancelPress()
{
    CancelMousePress();
    LetGoKeyChoice();
}

// Only what the mouse holds: a dialog takes the pointer and its release,
// but the keys' choice holds no button and is the area's again once the
// dialog has closed.
void Form1::CancelMousePress()
{
    std::invoke(EntriesOf(ToolInForce(toolState)).cancel, this);
}

// Clears memo strokes and sector trails and paints the current sectors.
void Form1::WipeCanvas()
{
    surface.clear();
    PaintAngleSectors();
}
