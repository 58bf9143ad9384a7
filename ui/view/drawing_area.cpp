#include "ui/view/drawing_area.h"

#include "drawing/palette16.h"
#include "drawing/touching_spans.h"
#include "ui/platform/screen_reader_news.h"
#include "ui/view/direct_paint.h"
#include "ui/view/overlay_label.h"
#include "ui/view/overlay_line.h"
#include "ui/view/overlay_object.h"

#include <QAccessible>
#include <QDragMoveEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int ButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    // Other buttons (back, forward) reach the handlers as 0 and do nothing.
    default: return 0;
    }
}

int ButtonState(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) | (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
         | (modifiers & Qt::AltModifier ? 4 : 0);
}

// "Label2:3:key" names the dragged letter 3 of this area's drags.
bool ParseSource(const QMimeData* mime, const QByteArray& key, QString& name, int& index)
{
    if (!mime || !mime->hasFormat(DrawingArea::kDragFormat)) return false;
    const QList<QByteArray> parts = mime->data(DrawingArea::kDragFormat).split(':');
    if (parts.size() != 3 || parts[2] != key) return false;
    bool ok = false;
    name = QString::fromUtf8(parts[0]);
    index = parts[1].toInt(&ok);
    return ok;
}

}  // namespace

DrawingArea::DrawingArea(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(DrawingSurface::kWidth, DrawingSurface::kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    surface_.setChangeSink([this](const QRect& changed) { surfaceChanged(changed); });
    dragKey_ = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    describeTimer_.setSingleShot(true);
    connect(&describeTimer_, &QTimer::timeout, this, [this] { tellDescription(); });
}

void DrawingArea::endPress()
{
    pressOwner_ = PressOwner::None;
    if (mouseGrabber() == this) releaseMouse();
}

// What a press on the area began ends, as its release would have ended it,
// when the release never came.
void DrawingArea::pressLost()
{
    if (pressOwner_ == PressOwner::Area) gatherChanges([&] { events_->GamenPressLost(); });
    endPress();
}

QByteArray DrawingArea::dragData(const QString& name, int index) const
{
    return name.toUtf8() + ':' + QByteArray::number(index) + ':' + dragKey_;
}

// Each change only notes its time, so that a drag step pays next to nothing.
void DrawingArea::descriptionChanged()
{
    if (!QAccessible::isActive()) return;
    describedAt_ = std::chrono::steady_clock::now();
    if (!describeTimer_.isActive()) describeTimer_.start(kDescriptionPause);
}

void DrawingArea::tellDescription()
{
    const auto quiet = std::chrono::steady_clock::now() - describedAt_;
    if (quiet < kDescriptionPause) {
        describeTimer_.start(std::chrono::ceil<std::chrono::milliseconds>(kDescriptionPause - quiet));
        return;
    }
    const QString text = description();
    if (text == toldDescription_) return;
    toldDescription_ = text;
    TellDescriptionChanged(this, text);
}

// Every change of the surface reaches the screen by this one road. While
// the area hands on one of its own events the changes gather first: a drag
// step changes the surface in a few dozen small boxes, each of which would
// cost the toolkit a region union; gathered, they are a few.
void DrawingArea::surfaceChanged(const QRect& changed)
{
    if (handingOn_ > 0) {
        gathered_.add(changed);
        return;
    }
    staleBackground_.add(changed);
    update(changed);
}

template <class HandOn>
void DrawingArea::gatherChanges(HandOn handOn)
{
    ++handingOn_;
    handOn();
    if (--handingOn_ > 0) return;
    showChanges(gathered_.take());
}

// The gathered boxes go into the background at once, and only the pixels
// that differ from what it held are repainted: a drag step clears the
// sectors and paints them again, mostly as they were.
void DrawingArea::showChanges(const std::vector<QRect>& boxes)
{
    if (background_.size() != surface_.image().size()) {
        for (const QRect& box : boxes) surfaceChanged(box);
        return;
    }
    RectList differ;
    for (const QRect& box : boxes) refreshBackground(box & rect(), &differ);
    for (const QRect& box : differ.take()) update(box);
}

std::vector<OverlayObject*>::iterator DrawingArea::StackPositionAbove(const OverlayObject* below)
{
    return std::find(stack_.begin(), stack_.end(), below) + 1;
}

void DrawingArea::adopt(std::unique_ptr<OverlayObject> object, std::vector<OverlayObject*>::iterator at)
{
    stack_.insert(at, object.get());
    labels_.clear();
    for (OverlayObject* o : stack_)
        if (auto* label = dynamic_cast<OverlayLabel*>(o)) labels_.insert(labels_.begin(), label);
    objects_.push_back(std::move(object));
}

void DrawingArea::bakeIntoBackground(const OverlayLine* line)
{
    stack_.erase(std::find(stack_.begin(), stack_.end(), line));
    baked_.push_back(line);
    staleBackground_.add(rect());
}

void DrawingArea::repaintObject(const OverlayObject& object, const QRegion& footprint)
{
    if (std::find(baked_.begin(), baked_.end(), &object) != baked_.end())
        staleBackground_.add(footprint.boundingRect() & rect());
    update(footprint);
}

void DrawingArea::refreshStaleBackground()
{
    if (background_.size() != surface_.image().size()) {
        background_ = surface_.image().copy();
        staleBackground_.add(rect());
    }
    for (const QRect& stale : staleBackground_.take()) refreshBackground(stale & rect(), nullptr);
}

// Copies the surface into the background within `box` and draws the baked
// lines there: a row or a column of pixels each, both ends included. Adds
// the boxes of pixels that differ from what the background held to
// `differ`, when given.
void DrawingArea::refreshBackground(const QRect& box, RectList* differ)
{
    if (box.isEmpty()) return;
    bakedInBox_.clear();
    for (const OverlayLine* line : baked_) {
        if (!line->isVisible()) continue;
        const QRect pixels = QRect(QPoint(int(std::floor(std::min(line->x1(), line->x2()))),
                                          int(std::floor(std::min(line->y1(), line->y2())))),
                                   QPoint(int(std::floor(std::max(line->x1(), line->x2()))),
                                          int(std::floor(std::max(line->y1(), line->y2()))))) & box;
        if (!pixels.isEmpty()) bakedInBox_.push_back({pixels.translated(-box.left(), 0), backgroundIndex(line->colour())});
    }
    // The background's table begins with the surface's, so the surface's
    // indices are copied as they are.
    const QImage& canvas = surface_.image();
    const int width = box.width();
    row_.resize(std::size_t(width));
    std::uint8_t* const row = row_.data();
    TouchingSpans changed;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        std::copy_n(canvas.constScanLine(y) + box.left(), width, row);
        for (const Baked& line : bakedInBox_)
            if (y >= line.pixels.top() && y <= line.pixels.bottom())
                std::fill_n(row + line.pixels.left(), line.pixels.width(), line.colour);
        std::uint8_t* const shown = background_.scanLine(y) + box.left();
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

std::uint8_t DrawingArea::backgroundIndex(QRgb colour)
{
    QList<QRgb> table = background_.colorTable();
    if (const qsizetype found = table.indexOf(colour); found >= 0) return std::uint8_t(found);
    if (table.size() == 256) return PaletteIndex(colour);
    table.append(colour);
    background_.setColorTable(table);
    return std::uint8_t(table.size() - 1);
}

namespace {

// Turns `height` rows of `width` indices into their colours.
void TurnIntoColours(const std::uint8_t* from, qsizetype fromStride, int width, int height, const QRgb* colours, QRgb* to,
                     qsizetype toStride)
{
    // The rows lie apart in the background and are seldom in the cache:
    // asked for all at once, they arrive together.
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

}  // namespace

// Where the painter writes pixel for pixel into a 32-bit image, the
// background's colours go straight into it within `rect`: a drag step's
// repaint then moves its pixels once. Otherwise they go, a band of rows at
// a time, into `paintRows_` and are drawn from there: each band with a
// margin of one pixel around it, as at a device pixel ratio such as 1.5 a
// device pixel at a band's edge can show the pixel beyond the edge, as a
// whole repaint would show it there. A band's pixels lie one row after the
// other, so that they stay in the cache between their conversion and their
// copy.
void DrawingArea::paintBackground(QPainter& painter, const DirectTarget& target, const QRect& rect)
{
    const QRect area = rect & background_.rect();
    if (area.isEmpty()) return;
    const QList<QRgb> table = background_.colorTable();
    const QRgb* const colours = table.constData();
    const qsizetype stride = background_.bytesPerLine();
    if (QImage* const image = target.image) {
        const QRect onTarget = area.translated(target.offset) & image->rect();
        if (onTarget.isEmpty()) return;
        const QRect part = onTarget.translated(-target.offset);
        TurnIntoColours(background_.constScanLine(part.top()) + part.left(), stride, part.width(), part.height(), colours,
                        reinterpret_cast<QRgb*>(image->scanLine(onTarget.top())) + onTarget.left(),
                        image->bytesPerLine() / qsizetype(sizeof(QRgb)));
        return;
    }
    if (paintAtDevicePixels(painter, area)) return;
    constexpr std::size_t kBandPixels = std::size_t(DrawingSurface::kWidth) * 32;
    paintRows_.resize(kBandPixels);
    const int bandRows = std::max(1, int(kBandPixels / std::size_t(area.width() + 2)) - 2);
    for (int top = area.top(); top <= area.bottom(); top += bandRows) {
        const QRect band(area.left(), top, area.width(), std::min(bandRows, area.bottom() - top + 1));
        const QRect source = band.adjusted(-1, -1, 1, 1) & background_.rect();
        const int width = source.width();
        TurnIntoColours(background_.constScanLine(source.top()) + source.left(), stride, width, source.height(), colours,
                        paintRows_.data(), width);
        const QImage rows(reinterpret_cast<const uchar*>(paintRows_.data()), width, source.height(),
                          qsizetype(width) * qsizetype(sizeof(QRgb)), QImage::Format_RGB32);
        painter.setClipRect(band);
        painter.drawImage(source, rows);
    }
}

// At a scale, every device pixel shows the pixel of the area that holds its
// centre, and a box covers the device pixels between its corners, each
// rounded on its own as the toolkit rounds a repainted region: so whatever
// the boxes of a repaint, each device pixel is painted, and painted alike.
// (The toolkit's scaled copy steps across a box in fixed point, so a device
// pixel near the line between two pixels took one or the other by where the
// box began; and a clip to a box is rounded from its corner and its size, so
// its far edge moved with where the box began, and at 2160/687 left the
// area's last device column to a partial repaint alone.)
bool DrawingArea::paintAtDevicePixels(QPainter& painter, const QRect& area)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m11() != device.m22()) return false;
    const double ratio = device.m11(), dx = device.dx(), dy = device.dy();
    const int left = qRound(area.left() * ratio + dx), right = qRound((area.right() + 1) * ratio + dx);
    const int top = qRound(area.top() * ratio + dy), bottom = qRound((area.bottom() + 1) * ratio + dy);
    if (right <= left || bottom <= top) return true;
    // A centre on the line between two pixels belongs to the one above
    // left, as a box's corner on that line rounds to the device pixel below
    // right.
    auto holding = [ratio](int pixel, double offset, int first, int last) {
        return std::clamp(int(std::floor((pixel + 0.5 - offset) / ratio - 1e-6)), first, last);
    };
    std::vector<int> columns(std::size_t(right - left));
    for (int x = left; x < right; ++x) columns[std::size_t(x - left)] = holding(x, dx, 0, background_.width() - 1);
    const QList<QRgb> table = background_.colorTable();
    const QRgb* const colours = table.constData();
    constexpr int kBandRows = 32;
    const int width = right - left;
    paintRows_.resize(std::size_t(width) * kBandRows);
    painter.save();
    painter.setWorldTransform(device.inverted(), true);
    for (int bandTop = top; bandTop < bottom; bandTop += kBandRows) {
        const int rows = std::min(kBandRows, bottom - bandTop);
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* from = background_.constScanLine(holding(bandTop + y, dy, 0, background_.height() - 1));
            QRgb* to = paintRows_.data() + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x) to[x] = colours[from[columns[std::size_t(x)]]];
        }
        const QImage band(reinterpret_cast<const uchar*>(paintRows_.data()), width, rows,
                          qsizetype(width) * qsizetype(sizeof(QRgb)), QImage::Format_RGB32);
        painter.setClipRect(QRect(left, bandTop, width, rows));
        painter.drawImage(QPoint(left, bandTop), band);
    }
    painter.restore();
    return true;
}

OverlayLabel* DrawingArea::labelAt(QPointF point, const OverlayLabel* except) const
{
    for (OverlayLabel* label : labels_)
        if (label != except && label->isVisible() && label->footprint().contains(point.toPoint())) return label;
    return nullptr;
}

namespace {

// The pointer in whole pixels of the area, at every scale: where a device
// pixel shows part of a pixel, it points at that pixel.
QPointF InPixels(QPointF position)
{
    return {std::floor(position.x()), std::floor(position.y())};
}

}  // namespace

void DrawingArea::paintEvent(QPaintEvent* event)
{
    refreshStaleBackground();
    QPainter painter(this);
    // On a screen of more device pixels than logical ones the canvas is
    // scaled up pixel for pixel, never smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // One rectangle at a time, as a clip of its own: under a clip of many
    // rectangles the painter copies span by span, across threads.
    const DirectTarget target = DirectTargetOf(painter);
    for (const QRect& rect : event->region()) paintBackground(painter, target, rect);
    painter.setClipping(false);
    for (const OverlayObject* object : stack_) {
        if (!object->isVisible() || !event->region().intersects(object->bounds())) continue;
        object->paint(painter);
    }
}

bool DrawingArea::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touchEvent(static_cast<QTouchEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Kept for a second finger, which presses the right button there.
        lastPointer_ = static_cast<QMouseEvent*>(event)->position();
        return QWidget::event(event);
    default:
        return QWidget::event(event);
    }
}

void DrawingArea::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = InPixels(event->position());
    // The first button down begins a new press, even if the release of the
    // last one never came (a letter drag takes it with it).
    if (event->buttons() == event->button()) pressLost();
    if (pressOwner_ == PressOwner::None) {
        OverlayLabel* label = labelAt(p);
        pressOwner_ = label ? PressOwner::Label : PressOwner::Area;
        if (label) {
            events_->LabelMouseDown(*label, ButtonCode(event->button()));
            return;
        }
        // Until every button is up, every press, move and release comes
        // here, wherever the pointer is.
        grabMouse();
    }
    if (pressOwner_ != PressOwner::Area) return;
    gatherChanges([&] {
        events_->GamenMouseDown(ButtonCode(event->button()), ShiftState(event->modifiers()), float(p.x()), float(p.y()));
    });
}

void DrawingArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = InPixels(event->position());
    if (event->buttons() == Qt::NoButton) pressLost();
    if (pressOwner_ == PressOwner::None) {
        if (OverlayLabel* label = labelAt(p)) {
            setCursor(label->pointerShape());
            return;
        }
        unsetCursor();
    }
    if (pressOwner_ == PressOwner::Label) return;
    gatherChanges([&] {
        events_->GamenMouseMove(ButtonState(event->buttons()), ShiftState(event->modifiers()), float(p.x()), float(p.y()));
    });
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* event)
{
    const PressOwner owner = pressOwner_;
    if (event->buttons() == Qt::NoButton) endPress();
    if (owner != PressOwner::Area) return;
    const QPointF p = InPixels(event->position());
    gatherChanges([&] {
        events_->GamenMouseUp(ButtonCode(event->button()), ShiftState(event->modifiers()), float(p.x()), float(p.y()));
    });
}

void DrawingArea::keyPressEvent(QKeyEvent* event)
{
    bool meant = false;
    gatherChanges([&] { meant = events_->GamenKeyDown(event->key(), ShiftState(event->modifiers())); });
    if (!meant) QWidget::keyPressEvent(event);
}

// The toolkit's own handling would repaint the whole area; the focus shows
// outside it, and on it only in the objects that mark it.
void DrawingArea::focusInEvent(QFocusEvent*)
{
    if (events_) events_->GamenGotFocus();
}

void DrawingArea::focusOutEvent(QFocusEvent* event)
{
    if (!events_) return;
    const Qt::FocusReason reason = event->reason();
    events_->GamenLostFocus(reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason);
}

void DrawingArea::dragEnterEvent(QDragEnterEvent* event)
{
    QString name;
    int index = 0;
    if (ParseSource(event->mimeData(), dragKey_, name, index)) event->acceptProposedAction();
}

void DrawingArea::dragMoveEvent(QDragMoveEvent* event)
{
    // Over a label the drop belongs to the label, which takes none.
    if (OverlayLabel* label = labelAt(event->position())) {
        event->ignore(label->footprint().boundingRect());
        return;
    }
    event->acceptProposedAction();
}

void DrawingArea::dropEvent(QDropEvent* event)
{
    QString name;
    int index = 0;
    if (!ParseSource(event->mimeData(), dragKey_, name, index) || labelAt(event->position())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QPointF p = InPixels(event->position());
    events_->GamenDragDrop(name, index, float(p.x()), float(p.y()));
}
