// The three mouse handlers of the drawing area. Each hands the event to the
// tool in force: the vertex drag while neither the memo pen nor the
// straight-line tool is on, else the memo pen or the straight-line tool.
// The right button wipes the canvas in every mode.
#include "ui/form1.h"

#include "ui/view/overlay_line.h"

void Form1::GamenMouseDown(int button, int, float x, float y)
{
    if (button == 1) {
        if (toolState.memoMode == 0 && toolState.lineMode == 0) PickVertexToDrag(x, y);
        if (toolState.memoMode == 1) PenDown();
        if (toolState.lineMode == 1) StartLine(x, y);
    }
    if (button == 2) WipeCanvas();
    toolState.lastX = x;
    toolState.lastY = y;
}

// What a move does depends on the tool flags alone, not on the buttons held.
void Form1::GamenMouseMove(int, int, float x, float y)
{
    FollowEraserRing(x, y);
    if (toolState.draggedVertex != 0 && toolState.lineMode == 0 && toolState.memoMode == 0) {
        DragStep(x, y);
    } else {
        if (toolState.memoMode == 1 && toolState.penIsDown == 1) DrawStrokeSegment(x, y);
        if (toolState.lineMode == 1 && toolState.lineInProgress == 1) StretchLine(x, y);
    }
    toolState.lastX = x;
    toolState.lastY = y;
}

// Any button's release ends what the press began; the position is not kept.
void Form1::GamenMouseUp(int, int, float x, float y)
{
    if (toolState.memoMode == 0 && toolState.lineMode == 0) {
        EndVertexDrag();
        return;
    }
    if (toolState.memoMode == 1 && toolState.penIsDown == 1) PenUp();
    if (toolState.lineMode == 1 && toolState.lineInProgress == 1) FinishLine(x, y);
}

// The keyboard can switch a tool or reset while the mouse still holds a
// vertex, a stroke or a line. What that press began ends first, as its
// release would have ended it, so nothing is left half-done.
void Form1::EndPressInProgress()
{
    if (toolState.draggedVertex != 0) EndVertexDrag();
    if (toolState.penIsDown == 1) PenUp();
    if (toolState.lineInProgress == 1) {
        const OverlayLine* line = Line4(toolState.activeLineSlot - 1);
        FinishLine(line->x2(), line->y2());
    }
}
