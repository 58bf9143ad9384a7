#pragma once

#include <QPoint>

class QMimeData;
class QPixmap;
class QWidget;

// Carries a letter from the press on it to the release: the letter's image
// follows the pointer, held at hotSpot, and the release drops `mime` on
// the widget under the pointer, if that one takes it. Takes `mime`.
void RunLetterDrag(QWidget* source, QMimeData* mime, const QPixmap& image, QPoint hotSpot);
