// The toolkit's own drag-and-drop, with the letter's image as its feedback.
#include "ui/platform/letter_drag.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

void RunLetterDrag(QWidget* source, QMimeData* mime, const QPixmap& image, QPoint hotSpot)
{
    auto* drag = new QDrag(source);
    drag->setMimeData(mime);
    drag->setPixmap(image);
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::MoveAction);
}
