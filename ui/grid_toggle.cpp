// The 50-pixel grid of overlay lines, shown and hidden by 方眼.
#include "ui/form1.h"

#include "geometry/grid_geometry.h"
#include "ui/view/overlay_line.h"
#include "ui/widgets/fonts.h"

#include <QPushButton>

namespace {

// A further member of a line array takes the colour and width of member 0
// and is hidden until shown; it lies just above the member before it.
void CreateMember(DrawingArea* area, ControlArray<OverlayLine>& array, int index)
{
    const OverlayLine* first = array(0);
    auto* made = area->stackAbove(array(index - 1), std::make_unique<OverlayLine>(area, first->colour(), first->width()));
    made->setVisible(false);
    array.add(index, made);
}

}  // namespace

void Form1::CreateGridLines()
{
    for (int i = 1; i < kHorizontalGridLines; ++i) CreateMember(gamen, Line2, i);
    for (int i = 1; i < kVerticalGridLines; ++i) CreateMember(gamen, Line3, i);
    for (auto [i, line] : Line2) line->setSegment(HorizontalGridLine(i));
    for (auto [i, line] : Line3) line->setSegment(VerticalGridLine(i));
    for (const auto* lines : {&Line2, &Line3}) {
        for (auto [i, line] : *lines) {
            line->setVisible(true);
            gamen->bakeIntoBackground(line);
        }
    }
}

void Form1::ToggleGrid()
{
    const bool show = toolState.gridOn == 0;
    for (auto [i, line] : Line2) line->setVisible(show);
    for (auto [i, line] : Line3) line->setVisible(show);
    SetBold(Command4, show);
    toolState.gridOn = show ? 1 : 0;
}
