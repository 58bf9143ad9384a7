// The system's full faces stand behind the cuts: every glyph is there.
#include "ui/platform/text_glyphs.h"

void WithGlyphsOf(const QString&, const QFont&, QObject*, std::function<void()> ready)
{
    ready();
}
