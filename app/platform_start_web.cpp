// The page downloads the fonts beside the program and hands them over as a
// list of ArrayBuffers in the module's property orvaneFonts; it gives the
// program a canvas of the window's size, which the window fills, and keeps
// a note on it until the module's orvaneShown is called. Qt draws the title
// bars of the dialogs there, with the program's icon.
#include "app/platform_start.h"
#include "ui/form1.h"
#include "ui/widgets/fonts.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QWidget>

#include <emscripten/val.h>

namespace {

// The page's cut of IPAPMincho, renamed as its licence asks.
const char* const kLetterFamily = "Orvane Letters";

QByteArray BytesOf(const emscripten::val& buffer)
{
    const emscripten::val bytes = emscripten::val::global("Uint8Array").new_(buffer);
    QByteArray data(bytes["length"].as<int>(), Qt::Uninitialized);
    emscripten::val(emscripten::typed_memory_view(data.size(), reinterpret_cast<unsigned char*>(data.data())))
        .call<void>("set", bytes);
    return data;
}

}  // namespace

void PrepareFonts()
{
    const emscripten::val fonts = emscripten::val::module_property("orvaneFonts");
    if (fonts.isUndefined()) return;
    const int count = fonts["length"].as<int>();
    for (int i = 0; i < count; ++i) QFontDatabase::addApplicationFontFromData(BytesOf(fonts[i]));
    QFont::insertSubstitution(QStringLiteral("IPAPMincho"), QString::fromLatin1(kLetterFamily));
    // Without fontconfig Qt hints no glyph in the page, and small text such
    // as the name blurs; Debian's desktop hints them vertically.
    QFont font = PageDialogFont();
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
}

void ShowMainWindow(Form1& window)
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvane.png")));
    window.showFullScreen();
    const emscripten::val shown = emscripten::val::module_property("orvaneShown");
    if (!shown.isUndefined()) shown();
}
