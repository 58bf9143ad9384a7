#pragma once

#include <QFont>

// Fonts by pixel size, so the layout does not depend on the screen's DPI.
// The named Japanese faces come first, then the nearest free ones.
QFont GothicFont(int pixelSize, bool bold = false);   // ＭＳ Ｐゴシック
QFont MinchoFont(int pixelSize, bool bold = false);   // ＭＳ Ｐ明朝
QFont DefaultUiFont();                                // the window's 12-pixel default
// The dialogs' face in the browser, which has no system font to give them:
// the window's own, at 16 pixels, large enough for a finger on a tablet.
QFont PageDialogFont();

void SetBold(QWidget* widget, bool bold);
