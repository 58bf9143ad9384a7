// The page downloads the cut of IPAPGothic that holds the window's own
// texts; the full face, 4 MB even compressed, only when a text needs a
// glyph the cut lacks. The program asks for it through the module's
// orvaneFetchFullFace, and the page hands it over as an ArrayBuffer (null
// if it could not be had) through orvaneFullFaceArrived. The face joins
// the font database under its own name, which the page's start made the
// cut's first fallback (window_start_web.cpp), so that a glyph the cut
// lacks is drawn from it, as on the desktop.
#include "ui/platform/text_glyphs.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPointer>
#include <QWidget>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

enum class FullFace { Absent, Fetching, Present };

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> ready;
};

FullFace fullFace = FullFace::Absent;
std::vector<Waiting> waiting;

bool LacksGlyphs(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.cbegin(), characters.cend(), [&](uint c) {
        return !QChar::isSpace(c) && QChar::isPrint(c) && !metrics.inFontUcs4(c);
    });
}

// Every widget lays its text out again, now with the glyphs of the new face.
void TellWidgetsOfNewGlyphs()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        QEvent changed(QEvent::FontChange);
        QCoreApplication::sendEvent(widget, &changed);
        widget->update();
    }
}

void FullFaceArrived(emscripten::val buffer)
{
    if (buffer.isNull() || buffer.isUndefined()) {
        fullFace = FullFace::Absent;  // the next text that needs it asks again
    } else {
        const emscripten::val bytes = emscripten::val::global("Uint8Array").new_(buffer);
        QByteArray data(bytes["length"].as<int>(), Qt::Uninitialized);
        emscripten::val(emscripten::typed_memory_view(data.size(), reinterpret_cast<unsigned char*>(data.data())))
            .call<void>("set", bytes);
        fullFace = QFontDatabase::addApplicationFontFromData(data) < 0 ? FullFace::Absent : FullFace::Present;
        TellWidgetsOfNewGlyphs();
    }
    for (Waiting& each : std::exchange(waiting, {}))
        if (each.context) each.ready();
}

}  // namespace

EMSCRIPTEN_BINDINGS(orvane_text_glyphs)
{
    emscripten::function("orvaneFullFaceArrived", &FullFaceArrived);
}

void WithGlyphsOf(const QString& text, const QFont& font, QObject* context, std::function<void()> ready)
{
    if (fullFace == FullFace::Present || !LacksGlyphs(text, font)) {
        ready();
        return;
    }
    waiting.push_back({context, std::move(ready)});
    if (fullFace == FullFace::Fetching) return;
    const emscripten::val fetch = emscripten::val::module_property("orvaneFetchFullFace");
    if (fetch.isUndefined()) {
        FullFaceArrived(emscripten::val::null());
        return;
    }
    fullFace = FullFace::Fetching;
    fetch();
}
