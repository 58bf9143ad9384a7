// Drag-and-drop inside the window, for a platform that cannot run the
// toolkit's drag: that one waits in a nested event loop, which a page in the
// browser never returns from. Here the drag watches the application's
// events instead and returns at once: the moves carry the letter's image and
// go to the window's drag handling, not to the widgets; the release drops.
// Drops are delivered through the window system interface, as the toolkit's
// own in-process drag delivers them, so the receiving widget sees the same
// enter, move, leave and drop events.
#include "ui/platform/letter_drag.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformdrag.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <private/qhighdpiscaling_p.h>

#include <memory>

namespace {

class InWindowDrag : public QObject {
public:
    InWindowDrag(QWidget* source, QMimeData* mime, const QPixmap& image, QPoint hotSpot)
        : mime_(mime), window_(source->window()->windowHandle()), hotSpot_(hotSpot)
    {
        feedback_ = new QLabel(source->window());
        feedback_->setAttribute(Qt::WA_TransparentForMouseEvents);
        feedback_->setPixmap(image);
        feedback_->resize(image.deviceIndependentSize().toSize());
        qApp->installEventFilter(this);
        move(QCursor::pos(), QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
        feedback_->show();
        feedback_->raise();
    }

    ~InWindowDrag() override { delete feedback_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!object->isWindowType()) return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            move(mouse->globalPosition().toPoint(), mouse->buttons(), mouse->modifiers());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            finish(mouse->globalPosition().toPoint(), mouse->buttons(), mouse->modifiers(), true);
            // The release goes on to the window, which ends its pointer grab.
            return false;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                finish(QPoint(), Qt::NoButton, Qt::NoModifier, false);
            return true;
        case QEvent::ShortcutOverride:
            event->accept();
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

private:
    // The point in the window's native pixels, as the window system hands
    // drags over.
    QPoint NativeInWindow(QPoint global) const
    {
        return QHighDpi::toNativePixels(global, window_.data()) - window_->handle()->geometry().topLeft();
    }

    void move(QPoint global, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        feedback_->move(feedback_->parentWidget()->mapFromGlobal(global) - hotSpot_);
        if (!window_) return;
        canDrop_ = QWindowSystemInterface::handleDrag(window_, mime_.get(), NativeInWindow(global), Qt::MoveAction,
                                                      buttons, modifiers)
                       .isAccepted();
    }

    void finish(QPoint global, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool drop)
    {
        qApp->removeEventFilter(this);
        if (window_) {
            if (drop && canDrop_)
                QWindowSystemInterface::handleDrop(window_, mime_.get(), NativeInWindow(global), Qt::MoveAction, buttons,
                                                   modifiers);
            else
                QWindowSystemInterface::handleDrag(window_, nullptr, QPoint(), Qt::IgnoreAction, {}, {});
        }
        deleteLater();
    }

    std::unique_ptr<QMimeData> mime_;
    QPointer<QWindow> window_;
    QPoint hotSpot_;
    QLabel* feedback_ = nullptr;
    bool canDrop_ = false;
};

}  // namespace

void RunLetterDrag(QWidget* source, QMimeData* mime, const QPixmap& image, QPoint hotSpot)
{
    new InWindowDrag(source, mime, image, hotSpot);
}
