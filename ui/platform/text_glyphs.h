#pragma once

#include <functional>

class QFont;
class QObject;
class QString;

// Before a text the pupil typed is drawn or printed, the window's faces
// (those of `font`) must hold its glyphs. On the desktop the full faces stand behind the cuts
// of the window's own texts, and `ready` is called at once. The page starts
// with the cut of the Gothic face alone and fetches the full face when a
// text needs a glyph the cut lacks: `ready` is called once the face is
// there (or could not be had), unless `context` has gone by then.
void WithGlyphsOf(const QString& text, const QFont& font, QObject* context, std::function<void()> ready);
