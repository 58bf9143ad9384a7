// Dragging a vertex: the vertex, its letter, the two sides that meet there,
// the measurement, the sectors and the auxiliary lines follow every move.
#include "ui/form1.h"

#include "ui/view/overlay_label.h"
#include "ui/view/overlay_line.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>

// A left press picks the vertex within reach, if any; without one the
// pointer stays as it is.
void Form1::VertexDragPress(float x, float y)
{
    toolState.draggedVertex = figure.PickVertex(x, y);
    if (toolState.draggedVertex == 0) return;
    SetWindowPointer(Qt::SizeAllCursor);
    MergePointerMoves(true);
}

// One drag step: the movement since the last press or move.
void Form1::VertexDragMove(float x, float y)
{
    if (toolState.draggedVertex == 0) return;
    VertexDragStep(toolState.draggedVertex, x - toolState.lastX, y - toolState.lastY);
}

// Vertex k (1-based) moves by (dx, dy) pixels, and everything that hangs on
// it follows: the mouse's moves and the arrow keys take this one road.
void Form1::VertexDragStep(int k, float dx, float dy)
{
    const int j = k - 1, n = figure.vertexCount;
    figure.MoveVertexBy(j, dx, dy);
    OverlayLabel* letter = Label2(j);
    letter->move(float(letter->position().x()) + dx, float(letter->position().y()) + dy);
    const float vx = figure.vertexX[j], vy = figure.vertexY[j];
    Line1(j)->setStart(vx, vy);
    Line1((k + n - 2) % n)->setEnd(vx, vy);
    if (!Check3->isChecked()) surface.clear();
    MeasureAngles();
    PaintAngleSectors();
    for (int i = 0; i < 3; ++i) UpdateParallelLine(i);
    for (int i = 0; i < 6; ++i) UpdateExtensionRay(i);
}

// Every release ends the drag, whether one was held or not.
void Form1::VertexDragRelease(float, float)
{
    toolState.draggedVertex = 0;
    SetWindowPointer(Qt::ArrowCursor);
    MergePointerMoves(false);
}

void Form1::VertexDragCancel()
{
    if (toolState.draggedVertex != 0) VertexDragRelease(toolState.lastX, toolState.lastY);
}

void Form1::SetWindowPointer(Qt::CursorShape shape)
{
    if (shape == windowPointer_) return;
    // While a vertex is held the move pointer shows over every control,
    // the drawing area included, not only over the window's own background.
    if (windowPointer_ == Qt::SizeAllCursor) QGuiApplication::restoreOverrideCursor();
    if (shape == Qt::SizeAllCursor) QGuiApplication::setOverrideCursor(QCursor(shape));
    setCursor(shape);
    windowPointer_ = shape;
}

// The toolkit may merge the pointer moves that pile up while the program is
// busy into the last of them. A stroke or a line must get every position
// the pointer passed, or its corners are cut; a held vertex needs only the
// latest. Merging is off except while a vertex is held: a press and the
// moves after it can arrive together, before the press is handled.
void Form1::MergePointerMoves(bool merge)
{
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, merge);
}
