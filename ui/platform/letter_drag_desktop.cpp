// The toolkit's own drag-and-drop, with the letter's image as its feedback.
#include "ui/platform/letter_drag.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

void RunLetterDrag(QWidget* source, QMimeData* mime, const QPixmap& image, QPoint hotSpot)
{
    const QPointer<QDrag> drag = new QDrag(source);
    drag->setMimeData(mime);
    drag->setPixmap(image);
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::MoveAction);
    // The toolkit deletes the drags it ran, not one it refused.
    if (drag) drag->deleteLater();
}
