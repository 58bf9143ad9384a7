#include "ui/view/drawing_area.h"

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

DrawingArea::DrawingArea(QWidget* parent, DrawingSurface& surface)
    : QWidget(parent), surface_(surface)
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
    if (pressOwner_ == PressOwner::Area) batchChanges([&] { events_->GamenPressLost(); });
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
// the area hands on one of its own events the changes are batched first: a
// drag step changes the surface in a few dozen small boxes, each of which
// would cost the toolkit a region union; batched, they are a few.
void DrawingArea::surfaceChanged(const QRect& changed)
{
    if (batchDepth_ > 0) {
        batched_.add(changed);
        return;
    }
    shown_.markStale(changed);
    update(changed);
}

template <class HandOn>
void DrawingArea::batchChanges(HandOn handOn)
{
    ++batchDepth_;
    handOn();
    if (--batchDepth_ > 0) return;
    flushChanges(batched_.take());
}

// The batch goes into the shown copy at once, and only the pixels that
// differ from what it showed are repainted.
void DrawingArea::flushChanges(const std::vector<QRect>& boxes)
{
    if (!shown_.fits(surface_.image())) {
        for (const QRect& box : boxes) surfaceChanged(box);
        return;
    }
    RectList differ;
    shown_.refreshBatch(surface_.image(), boxes, bakedLines(), differ);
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
    shown_.markStale(rect());
}

void DrawingArea::repaintObject(const OverlayObject& object, const QRegion& footprint)
{
    if (std::find(baked_.begin(), baked_.end(), &object) != baked_.end())
        shown_.markStale(footprint.boundingRect() & rect());
    update(footprint);
}

// Each baked line is a row or a column of pixels, both ends included.
std::span<const BakedLine> DrawingArea::bakedLines()
{
    bakedNow_.clear();
    for (const OverlayLine* line : baked_) {
        if (!line->isVisible()) continue;
        const QRect pixels(QPoint(int(std::floor(std::min(line->x1(), line->x2()))),
                                  int(std::floor(std::min(line->y1(), line->y2())))),
                           QPoint(int(std::floor(std::max(line->x1(), line->x2()))),
                                  int(std::floor(std::max(line->y1(), line->y2())))));
        bakedNow_.push_back({pixels, line->colour()});
    }
    return bakedNow_;
}

// Where the painter writes pixel for pixel into a 32-bit image, the shown
// copy's colours go straight into it within `rect`: a drag step's
// repaint then moves its pixels once. Otherwise they go, a band of rows at
// a time, into `paintRows_` and are drawn from there: each band with a
// margin of one pixel around it, as at a device pixel ratio such as 1.5 a
// device pixel at a band's edge can show the pixel beyond the edge, as a
// whole repaint would show it there. A band's pixels lie one row after the
// other, so that they stay in the cache between their conversion and their
// copy.
void DrawingArea::paintBackground(QPainter& painter, const DirectTarget& target, const QRect& rect)
{
    const QImage& shown = shown_.image();
    const QRect area = rect & shown.rect();
    if (area.isEmpty()) return;
    if (QImage* const image = target.image) {
        const QRect onTarget = area.translated(target.offset) & image->rect();
        if (onTarget.isEmpty()) return;
        shown_.toRgb(onTarget.translated(-target.offset),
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
        const QRect source = band.adjusted(-1, -1, 1, 1) & shown.rect();
        const int width = source.width();
        shown_.toRgb(source, paintRows_.data(), width);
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
    const QImage& shown = shown_.image();
    std::vector<int> columns(std::size_t(right - left));
    for (int x = left; x < right; ++x) columns[std::size_t(x - left)] = holding(x, dx, 0, shown.width() - 1);
    constexpr int kBandRows = 32;
    const int width = right - left;
    paintRows_.resize(std::size_t(width) * kBandRows);
    int rowsOf[kBandRows];
    painter.save();
    painter.setWorldTransform(device.inverted(), true);
    for (int bandTop = top; bandTop < bottom; bandTop += kBandRows) {
        const int rows = std::min(kBandRows, bottom - bandTop);
        for (int y = 0; y < rows; ++y) rowsOf[y] = holding(bandTop + y, dy, 0, shown.height() - 1);
        shown_.toRgbSampled(std::span(rowsOf, std::size_t(rows)), columns, paintRows_.data());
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

// The pointer in whole pixels of the area, at every scale: a device pixel
// points at the pixel its top-left corner lies in. (The position, a device
// pixel's corner divided by the scale, can come out a hair below a whole
// pixel.)
QPointF InPixels(QPointF position)
{
    return {std::floor(position.x() + 1e-6), std::floor(position.y() + 1e-6)};
}

// Where the mouse is on the area, exact. The toolkit gives a widget the
// window's position of the pointer rounded to whole logical pixels, so at
// a scale that is not whole a device pixel whose corner lies past the middle
// of a pixel would point at the next one, and a drag could move a vertex a
// pixel more or less than the pointer went. The window's own position
// (scenePosition) is exact; it is taken where the event came through the
// window, which leaves it within half a pixel of the rounded one.
QPointF PointerOn(const QWidget& area, const QMouseEvent& event)
{
    const QPointF rounded = event.position();
    const QPointF exact = event.scenePosition() - QPointF(area.mapTo(area.window(), QPoint()));
    const QPointF apart = exact - rounded;
    const bool throughWindow = std::abs(apart.x()) <= 0.5 + 1e-6 && std::abs(apart.y()) <= 0.5 + 1e-6;
    return InPixels(throughWindow ? exact : rounded);
}

}  // namespace

void DrawingArea::paintEvent(QPaintEvent* event)
{
    shown_.refreshStale(surface_.image(), bakedLines());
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
    const QPointF p = PointerOn(*this, *event);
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
    batchChanges([&] {
        events_->GamenMouseDown(ButtonCode(event->button()), ShiftState(event->modifiers()), float(p.x()), float(p.y()));
    });
}

void DrawingArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = PointerOn(*this, *event);
    if (event->buttons() == Qt::NoButton) pressLost();
    if (pressOwner_ == PressOwner::None) {
        if (OverlayLabel* label = labelAt(p)) {
            setCursor(label->pointerShape());
            return;
        }
        unsetCursor();
    }
    if (pressOwner_ == PressOwner::Label) return;
    batchChanges([&] {
        events_->GamenMouseMove(ButtonState(event->buttons()), ShiftState(event->modifiers()), float(p.x()), float(p.y()));
    });
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* event)
{
    const PressOwner owner = pressOwner_;
    if (event->buttons() == Qt::NoButton) endPress();
    if (owner != PressOwner::Area) return;
    const QPointF p = PointerOn(*this, *event);
    batchChanges([&] {
        events_->GamenMouseUp(ButtonCode(event->button()), ShiftState(event->modifiers()), float(p.x()), float(p.y()));
    });
}

void DrawingArea::keyPressEvent(QKeyEvent* event)
{
    bool meant = false;
    batchChanges([&] { meant = events_->GamenKeyDown(event->key(), ShiftState(event->modifiers())); });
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
