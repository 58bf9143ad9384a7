#include "drawing/shown_canvas.h"

#include "drawing/palette16.h"
#include "drawing/touching_spans.h"

#include <algorithm>
#include <cstring>

void ShownCanvas::refreshStale(const QImage& canvas, std::span<const BakedLine> lines)
{
    if (!fits(canvas)) {
        image_ = canvas.copy();
        stale_.add(canvas.rect());
    }
    for (const QRect& stale : stale_.take()) refresh(canvas, stale & canvas.rect(), lines, nullptr);
}

void ShownCanvas::refreshBatch(const QImage& canvas, std::span<const QRect> boxes, std::span<const BakedLine> lines,
                               RectList& differ)
{
    for (const QRect& box : boxes) refresh(canvas, box & canvas.rect(), lines, &differ);
}

// Copies the canvas into the copy within `box` and draws the baked lines
// there. Adds the boxes of pixels that differ from what the copy held to
// `differ`, when given.
void ShownCanvas::refresh(const QImage& canvas, const QRect& box, std::span<const BakedLine> lines, RectList* differ)
{
    if (box.isEmpty()) return;
    inBox_.clear();
    for (const BakedLine& line : lines) {
        const QRect pixels = line.pixels & box;
        if (!pixels.isEmpty()) inBox_.push_back({pixels.translated(-box.left(), 0), indexOf(line.colour)});
    }
    // The copy's table begins with the canvas's, so the canvas's indices
    // are copied as they are.
    const int width = box.width();
    row_.resize(std::size_t(width));
    std::uint8_t* const row = row_.data();
    TouchingSpans changed;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        std::copy_n(canvas.constScanLine(y) + box.left(), width, row);
        for (const InBox& line : inBox_)
            if (y >= line.pixels.top() && y <= line.pixels.bottom())
                std::fill_n(row + line.pixels.left(), line.pixels.width(), line.colour);
        std::uint8_t* const shown = image_.scanLine(y) + box.left();
        if (!differ) {
            std::copy_n(row, width, shown);
            continue;
        }
        if (std::memcmp(row, shown, std::size_t(width)) == 0) continue;
        int first = 0;
        while (row[first] == shown[first]) ++first;
        int last = width - 1;
        while (row[last] == shown[last]) --last;
        std::copy(row + first, row + last + 1, shown + first);
        const int x0 = box.left() + first, x1 = box.left() + last;
        if (!changed.isEmpty() && !changed.touches(y, x0, x1)) {
            differ->add(changed.box());
            changed.restart(y, x0, x1);
        } else {
            changed.add(y, x0, x1);
        }
    }
    if (differ && !changed.isEmpty()) differ->add(changed.box());
}

std::uint8_t ShownCanvas::indexOf(QRgb colour)
{
    QList<QRgb> table = image_.colorTable();
    if (const qsizetype found = table.indexOf(colour); found >= 0) return std::uint8_t(found);
    if (table.size() == 256) return PaletteIndex(colour);
    table.append(colour);
    image_.setColorTable(table);
    return std::uint8_t(table.size() - 1);
}

void ShownCanvas::toRgb(const QRect& part, QRgb* to, qsizetype toStride) const
{
    const QList<QRgb> table = image_.colorTable();
    IndexedToRgb(image_.constScanLine(part.top()) + part.left(), image_.bytesPerLine(), part.width(), part.height(),
                 table.constData(), to, toStride);
}

void ShownCanvas::toRgbSampled(std::span<const int> rows, std::span<const int> columns, QRgb* to) const
{
    const QList<QRgb> table = image_.colorTable();
    const QRgb* const colours = table.constData();
    const std::size_t width = columns.size();
    for (const int y : rows) {
        const std::uint8_t* const from = image_.constScanLine(y);
        for (std::size_t x = 0; x < width; ++x) to[x] = colours[from[columns[x]]];
        to += width;
    }
}

void IndexedToRgb(const std::uint8_t* from, qsizetype fromStride, int width, int height, const QRgb* colours, QRgb* to,
                  qsizetype toStride)
{
    // The rows lie apart in the copy and are seldom in the cache: asked for
    // all at once, they arrive together.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* const row = from + y * fromStride;
        for (int x = 0; x < width; x += 64) __builtin_prefetch(row + x);
        __builtin_prefetch(row + width - 1);
    }
    for (int y = 0; y < height; ++y, from += fromStride, to += toStride) {
        int x = 0;
        // Most of the area is white, or one colour for many pixels: eight
        // equal indices become eight equal pixels at once.
        for (; x + 8 <= width; x += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, from + x, sizeof eight);
            if (eight == (eight & 0xFF) * 0x0101010101010101) {
                std::fill_n(to + x, 8, colours[eight & 0xFF]);
                continue;
            }
            for (int k = x; k < x + 8; ++k) to[k] = colours[from[k]];
        }
        for (; x < width; ++x) to[x] = colours[from[x]];
    }
}
