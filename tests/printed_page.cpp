/*
 * Finds the picture on a rendered page by its non-white pixels, maps window points into that
 * rectangle, and through this mapping measures how much of the window's colour reached the page.
 */
#include "printed_page.h"

#include <cstdlib>

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

PrintedPage::PrintedPage(const QImage& page, QSize window)
    : page_(page.convertToFormat(QImage::Format_RGB32)), window_(window)
{
    // A pixel counts once any channel is below 235; a blank page leaves the rectangle null.
    for (int y = 0; y < page_.height(); ++y)
        for (int x = 0; x < page_.width(); ++x)
            if (!Near(page_.pixel(x, y), 0xFFFFFFFF, 20)) content_ |= QRect(x, y, 1, 1);
}

double PrintedPage::uprightAspect() const
{
    const double w = content_.width(), h = content_.height();
    return turned() ? h / w : w / h;
}

QPoint PrintedPage::at(QPoint windowPoint) const
{
    // Half a pixel aims at the centre, keeping both fractions strictly between 0 and 1, so window
    // points land inside the content.
    const double u = (windowPoint.x() + 0.5) / window_.width(), v = (windowPoint.y() + 0.5) / window_.height();
    // Turned, the window's top left lands at the content's bottom left, and its top right at the
    // top left.
    const double fx = turned() ? v : u, fy = turned() ? 1.0 - u : v;
    return {content_.left() + int(fx * content_.width()), content_.top() + int(fy * content_.height())};
}

bool PrintedPage::showsNear(QPoint windowPoint, QRgb colour, int reach, int tolerance) const
{
    const QPoint p = at(windowPoint);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (page_.valid(q) && Near(page_.pixel(q), colour, tolerance)) return true;
        }
    return false;
}

double ShareShownAlike(const PrintedPage& printed, const QImage& window)
{
    // Places are 11 pixels square, 12 apart; the border of 6 keeps their reads inside the window.
    int places = 0, alike = 0;
    for (int y = 6; y < window.height() - 6; y += 12)
        for (int x = 6; x < window.width() - 6; x += 12) {
            const QRgb colour = window.pixel(x, y);
            bool even = true;
            for (int dy = -5; dy <= 5 && even; ++dy)
                for (int dx = -5; dx <= 5 && even; ++dx) even = window.pixel(x + dx, y + dy) == colour;
            if (!even) continue;
            ++places;
            alike += printed.showsNear({x, y}, colour, 0);
        }
    // A window with no even place scores 0.
    return places ? double(alike) / places : 0;
}
