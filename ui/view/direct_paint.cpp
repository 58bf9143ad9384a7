/*
 * Finds the image a painter writes to, so that callers can fill its pixels themselves; a null
 * image sends them back to ordinary painting.
 */
#include "ui/view/direct_paint.h"

#include <QPaintEngine>
#include <QPainter>

DirectTarget DirectTargetOf(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    const QTransform& transform = painter.deviceTransform();
    // A shift of 12.5 is cut to 12, differs below and is refused.
    const QPoint offset(int(transform.dx()), int(transform.dy()));
    if (!engine || engine->type() != QPaintEngine::Raster || transform.type() > QTransform::TxTranslate
        || offset != QPointF(transform.dx(), transform.dy()) || painter.hasClipping() || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    auto* image = dynamic_cast<QImage*>(engine->paintDevice());
    // A shared image would be copied on the first write, away from the
    // painter's pixels.
    if (!image || !image->isDetached() || image->devicePixelRatio() != 1) return {};
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    // hasClipping does not report the system clip, so it is handed on for callers to keep to.
    case QImage::Format_ARGB32_Premultiplied: return {image, offset, engine->systemClip()};
    default: return {};
    }
}
