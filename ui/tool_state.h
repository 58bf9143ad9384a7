#pragma once

#include <cstdint>

// The window's tool flags, drag state, colours and previous pointer
// position. Flags hold 0 or 1; every field is 0 until start-up.
struct ToolState {
    std::int16_t memoMode = 0;        // the memo pen is on
    std::int16_t penIsDown = 0;       // a memo stroke is in progress
    std::int16_t lineMode = 0;        // the straight-line tool is on
    std::int16_t lineInProgress = 0;  // a straight line is being dragged out
    std::int16_t activeLineSlot = 0;  // slot 1..8 the next line goes to; 0 = none
    std::int16_t draggedVertex = 0;   // 1-based vertex being dragged; 0 = none
    std::int16_t keyVertex = 0;       // 1-based vertex the arrow keys move; 0 = none
    std::int16_t keyLetter = 0;       // 1-based letter (Label2 index + 1) the arrow keys move; 0 = none
    std::int16_t penColor = 0;        // palette index of the memo pen
    std::int16_t lineColor = 0;       // palette index of the next straight line
    std::int16_t gridOn = 0;          // the grid is shown
    std::int16_t auxPanelOn = 0;      // the auxiliary-line panel is shown
    float lastX = 0;                  // previous press or move on the drawing area, pixels
    float lastY = 0;

    friend bool operator==(const ToolState&, const ToolState&) = default;
};

// The tool in force, as the two tool flags say (they are never both on):
// the vertex drag while neither the memo pen nor the straight-line tool is.
enum class Tool { VertexDrag, MemoPen, StraightLine };

inline Tool ToolInForce(const ToolState& s)
{
    if (s.memoMode == 1) return Tool::MemoPen;
    if (s.lineMode == 1) return Tool::StraightLine;
    return Tool::VertexDrag;
}
