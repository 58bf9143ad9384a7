// The nine letters: a left press starts a drag-and-drop, and a drop on the
// drawing area puts the letter roughly centred on the pointer; the keys
// move a letter as such a drop would.
#include "ui/form1.h"

#include "ui/platform/letter_drag.h"
#include "ui/view/overlay_label.h"

#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

// The letter's top-left lands this far above and left of the drop point.
constexpr float kDropOffsetX = 10;
constexpr float kDropOffsetY = 15;

QPixmap LetterImage(const OverlayLabel& letter, qreal pixelRatio)
{
    const QSize size = letter.box().size().toSize();
    QPixmap image(size * pixelRatio);
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    letter.paintBox(painter, QPoint(0, 0));
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    return image;
}

}  // namespace

void Form1::LabelMouseDown(OverlayLabel& label, int button)
{
    LetGoKeyChoice();
    if (label.name() == QLatin1String("Label2") && button == 1) StartLetterDrag(label);
}

// The letter stays where it is while the toolkit's feedback, an image of
// the letter, follows the pointer.
void Form1::StartLetterDrag(OverlayLabel& letter)
{
    // A quick press can come through while the last drag is still ending;
    // the toolkit would refuse a second drag then and keep it for ever.
    if (letterDragging_) return;
    auto* mime = new QMimeData;
    mime->setData(DrawingArea::kDragFormat, gamen->dragData(letter.name(), letter.index()));
    letterDragging_ = true;
    RunLetterDrag(gamen, mime, LetterImage(letter, devicePixelRatioF()), QPoint(int(kDropOffsetX), int(kDropOffsetY)));
    letterDragging_ = false;
}

void Form1::GamenDragDrop(const QString& sourceName, int sourceIndex, float x, float y)
{
    if (sourceName != QLatin1String("Label2") || !Label2.contains(sourceIndex)) return;
    Label2(sourceIndex)->move(x - kDropOffsetX, y - kDropOffsetY);
}

// A letter moved by the keys lands where a drop at its moved drop point
// would put it, by the drop's own rule: on another letter or on the name,
// or outside the drawing area, it moves nothing.
void Form1::KeyLetterStep(int index, float dx, float dy)
{
    OverlayLabel* letter = Label2(index);
    const QPointF at = letter->box().topLeft() + QPointF(kDropOffsetX + dx, kDropOffsetY + dy);
    if (!gamen->rect().contains(at.toPoint()) || gamen->labelAt(at, letter)) return;
    GamenDragDrop(letter->name(), index, float(at.x()), float(at.y()));
    gamen->descriptionChanged();
}
