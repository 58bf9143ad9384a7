#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// A rendered page that shows a picture of the window: where the picture
// lies on the page and what became of each point of it. A landscape job on
// a portrait sheet shows the picture turned a quarter anticlockwise.
class PrintedPage {
public:
    PrintedPage(const QImage& page, QSize window);

    const QImage& page() const { return page_; }
    // The smallest rectangle holding every pixel that is not white.
    QRect content() const { return content_; }
    bool turned() const { return page_.width() < page_.height(); }
    // The content's width over its height as the picture stands upright.
    double uprightAspect() const;
    // The page pixel that a point of the window landed on.
    QPoint at(QPoint windowPoint) const;
    // Whether a pixel within `reach` page pixels of where the window point
    // landed is within `tolerance` of the colour in every channel.
    bool showsNear(QPoint windowPoint, QRgb colour, int reach = 2, int tolerance = 48) const;

private:
    QImage page_;
    QSize window_;
    QRect content_;
};

bool Near(QRgb a, QRgb b, int tolerance);

// The share of the window's evenly coloured places that the page shows in
// their colour.
double ShareShownAlike(const PrintedPage& printed, const QImage& window);
