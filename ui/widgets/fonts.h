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

// How glyphs are hinted at a device pixel ratio: as the toolkit hints them
// in a window started at that ratio on Debian's desktop, vertically at 1,
// and not at all at other ratios, where the toolkit hints nothing. Every
// face the window asks for is hinted so, chosen anew when the ratio
// changes, so that a window whose ratio changed draws as one started at it.
QFont::HintingPreference TextHintingAt(double ratio);
// The hinting of the faces asked for from now on.
QFont::HintingPreference TextHinting();
void SetTextHinting(QFont::HintingPreference hinting);
