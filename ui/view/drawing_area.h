#pragma once

#include "drawing/drawing_surface.h"
#include "drawing/rect_list.h"
#include "drawing/shown_canvas.h"
#include "ui/view/overlay_object.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class OverlayLabel;
class OverlayLine;
struct DirectTarget;
class QAccessibleInterface;
class QPainter;
class QTouchEvent;

// What the drawing area hands on: its press, move and release events with
// the button code (1 left, 2 right, 4 middle), the shift state (1 Shift,
// 2 Ctrl, 4 Alt) and the position in pixels of the inner area; presses on
// labels; drops; the keys pressed while it has the focus, and the focus
// coming and going.
class DrawingAreaEvents {
public:
    virtual ~DrawingAreaEvents() = default;
    virtual void GamenMouseDown(int button, int shift, float x, float y) = 0;
    virtual void GamenMouseMove(int button, int shift, float x, float y) = 0;
    virtual void GamenMouseUp(int button, int shift, float x, float y) = 0;
    // The release of a press on the area never came.
    virtual void GamenPressLost() = 0;
    virtual void LabelMouseDown(OverlayLabel& label, int button) = 0;
    virtual void GamenDragDrop(const QString& sourceName, int sourceIndex, float x, float y) = 0;
    // A Qt key code; true when the key meant something on the area.
    virtual bool GamenKeyDown(int key, int shift) = 0;
    virtual void GamenGotFocus() = 0;
    // `toAnotherControl` is false when only the window lost the focus, to a
    // dialog or another program, and the area gets it back with the window.
    virtual void GamenLostFocus(bool toAnotherControl) = 0;
};

// The drawing area `gamen` (its inner 834 x 626 pixels): shows the drawing
// surface, which the window owns, and above it the overlay objects, bottom to top in the order of
// `stack_`. Both repaint themselves where they change: the surface reports
// every changed box to the area, and every object its old and new
// footprint. Lines and the ring take no mouse events; a press on a label
// goes to the label. After a press on the area itself the area holds the
// pointer: every press, move and release comes to it, also from outside
// it, until every button is up. It takes the focus by Tab and by a click,
// and then hands on its keys.
class DrawingArea : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kDragFormat = "application/x-orvane-control";

    // The surface must outlive the area's painting.
    DrawingArea(QWidget* parent, DrawingSurface& surface);

    void setEvents(DrawingAreaEvents* events) { events_ = events; }

    // The area owns its overlay objects, kept bottom to top. Objects are
    // added when the window is built and when the grid is created.
    template <class Object>
    Object* stackOnTop(std::unique_ptr<Object> object)
    {
        Object* added = object.get();
        adopt(std::move(object), stack_.end());
        return added;
    }
    template <class Object>
    Object* stackAbove(const OverlayObject* below, std::unique_ptr<Object> object)
    {
        Object* added = object.get();
        adopt(std::move(object), StackPositionAbove(below));
        return added;
    }

    // The grid lies directly on the surface, below every other object, so
    // the area shows the two as one image (ShownCanvas) and draws the grid
    // lines only where that image changes: a baked line leaves the stack.
    // Only 1-pixel horizontal or vertical lines can be baked, and they must
    // lie below the rest.
    void bakeIntoBackground(const OverlayLine* line);
    // Called by an object whose look changes, with what it covers.
    void repaintObject(const OverlayObject& object, const QRegion& footprint);

    // What a drag of the named control carries in kDragFormat. Only drops
    // that carry it are taken: it holds a key that this area makes afresh,
    // so that the same data from another program, or from another run of
    // this one, moves nothing.
    QByteArray dragData(const QString& name, int index) const;

    // Forgets the press in progress and lets go of the pointer: its moves
    // and release no longer reach the handlers (a dialog opened while the
    // button was held takes them).
    void endPress();

    // The topmost label under the point, if any, but `except`.
    OverlayLabel* labelAt(QPointF point, const OverlayLabel* except = nullptr) const;
    // The labels, top to bottom.
    const std::vector<OverlayLabel*>& labels() const { return labels_; }

    // What screen readers read of the area after its name, written when
    // they ask. `descriptionChanged` tells them it changed, once the
    // changes pause: a drag or a held key changes it at every step, and a
    // reader told each time would only ever begin its sentences.
    void setDescription(std::function<QString()> describe) { describe_ = std::move(describe); }
    QString description() const { return describe_ ? describe_() : QString(); }
    void descriptionChanged();
    static constexpr std::chrono::milliseconds kDescriptionPause{250};

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Hands touch to touchEvent() and notes where each mouse event happened.
    bool event(QEvent* event) override;

private:
    enum class PressOwner { None, Area, Label };

    std::vector<OverlayObject*>::iterator StackPositionAbove(const OverlayObject* below);
    void adopt(std::unique_ptr<OverlayObject> object, std::vector<OverlayObject*>::iterator at);

    void surfaceChanged(const QRect& changed);
    // Runs a handler of the area's events with the surface's changes
    // batched, and flushes them when it returns.
    template <class HandOn>
    void batchChanges(HandOn handOn);
    void flushChanges(const std::vector<QRect>& boxes);
    // The baked lines as they are now, the hidden ones left out.
    std::span<const BakedLine> bakedLines();
    bool paintAtDevicePixels(QPainter& painter, const QRect& area);
    void paintBackground(QPainter& painter, const DirectTarget& target, const QRect& rect);
    void pressLost();
    // A second finger as the right button: drawing_area_touch.cpp.
    bool touchEvent(QTouchEvent* touch);
    void tellDescription();

    DrawingSurface& surface_;
    // What the area shows below its objects. Only what is painted is turned
    // into 32-bit pixels: straight into the image the painter writes to
    // where it can be, else a band of rows at a time in `paintRows_`.
    ShownCanvas shown_;
    std::vector<QRgb> paintRows_;
    RectList batched_;
    std::vector<BakedLine> bakedNow_;
    int batchDepth_ = 0;  // handlers running inside batchChanges()
    std::vector<const OverlayLine*> baked_;
    std::vector<std::unique_ptr<OverlayObject>> objects_;
    std::vector<OverlayObject*> stack_;
    std::vector<OverlayLabel*> labels_;
    DrawingAreaEvents* events_ = nullptr;
    PressOwner pressOwner_ = PressOwner::None;
    bool secondFingerDown_ = false;
    QPointF lastPointer_;  // where the last mouse event on the area happened
    QByteArray dragKey_;
    std::function<QString()> describe_;
    QTimer describeTimer_;
    std::chrono::steady_clock::time_point describedAt_;
    QString toldDescription_;
};

// The area to screen readers: a canvas, its description written when asked.
QAccessibleInterface* DrawingAreaAccessible(const QString& className, QObject* object);
