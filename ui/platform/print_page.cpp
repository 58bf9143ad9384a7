#include "ui/platform/print_service.h"

#include <QPainter>

void PaintOnPage(QPainter& painter, const QRect& page, const QImage& picture)
{
    QRect target(QPoint(), picture.size().scaled(page.size(), Qt::KeepAspectRatio));
    target.moveCenter(page.center());
    painter.drawImage(target, picture);
}
