/*
 * Fits a picture to a page in proportion, and turns a sheet's margins for landscape.
 */
#include "ui/platform/print_service.h"

#include <QPainter>

QRect PlaceOnPage(const QRect& page, const QSize& picture)
{
    // A 400 by 300 picture on a 1000 by 600 page becomes 800 by 600.
    QRect target(QPoint(), picture.scaled(page.size(), Qt::KeepAspectRatio));
    target.moveCenter(page.center());
    return target;
}

void PaintOnPage(QPainter& painter, const QRect& page, const QImage& picture)
{
    painter.drawImage(PlaceOnPage(page, picture.size()), picture);
}

QMarginsF LandscapeMargins(const QMarginsF& upright, bool turnedClockwise)
{
    if (turnedClockwise) return {upright.top(), upright.right(), upright.bottom(), upright.left()};
    return {upright.bottom(), upright.left(), upright.top(), upright.right()};
}
