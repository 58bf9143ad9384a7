// The page downloads the fonts beside the program and hands them over as a
// list of ArrayBuffers in the module's property orvaneFonts; it gives the
// program a canvas of the window's size, which the window fills, and keeps
// a note on it until the module's orvaneShown is called. Qt draws the title
// bars of the dialogs there, with the program's icon. The page sizes that
// canvas to the browser's viewport, or to the screen in full screen, and the
// window fills it at the largest scale at which the layout fits.
#include "app/platform/window_start.h"
#include "ui/form1.h"
#include "ui/platform/screen_scale.h"
#include "ui/widgets/face_names.h"
#include "ui/widgets/fonts.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmapCache>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

QByteArray BytesOf(const emscripten::val& buffer)
{
    const emscripten::val bytes = emscripten::val::global("Uint8Array").new_(buffer);
    QByteArray data(bytes["length"].as<int>(), Qt::Uninitialized);
    emscripten::val(emscripten::typed_memory_view(data.size(), reinterpret_cast<unsigned char*>(data.data())))
        .call<void>("set", bytes);
    return data;
}

// The browser tells a change of the device pixel ratio (a zoom, the page
// moved to another screen) as a media query whose answer changed, once.
void WatchPixelRatio()
{
    const emscripten::val window = emscripten::val::global("window");
    // The ratio as the browser writes it, so that the query matches it exactly.
    const std::string ratio = emscripten::val::global("String")(window["devicePixelRatio"]).as<std::string>();
    emscripten::val options = emscripten::val::object();
    options.set("once", true);
    window.call<emscripten::val>("matchMedia", "(resolution: " + ratio + "dppx)")
        .call<void>("addEventListener", std::string("change"), emscripten::val::module_property("orvanePixelRatioChanged"),
                    options);
}

// At a new ratio or scale the toolkit makes the windows' images afresh at
// their next paint, which only a whole repaint fills: the parts repainted
// after a move alone would stand in an image of nothing.
void RepaintWhole()
{
    // The style's pictures of buttons, kept at the old ratio, would show
    // blurred.
    QPixmapCache::clear();
    // Each widget by itself: an update of the window alone leaves out what
    // its opaque children cover, taking their pixels as still good.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        window->update();
        for (QWidget* child : window->findChildren<QWidget*>()) child->update();
    }
}

// The canvas takes the new ratio's size first.
void RepaintAtNewPixelRatio(emscripten::val)
{
    emscripten::val::module_property("qtResizeAllScreens")(emscripten::val::undefined());
    // The toolkit takes up the new screen now, not at its next turn: until
    // then it would give the style the old ratio for its pictures.
    QWindowSystemInterface::flushWindowSystemEvents();
    RepaintWhole();
    WatchPixelRatio();
}

// The largest scale, in hundredths, at which the layout fits in the canvas
// the page gives it, in the page's pixels per pixel of the layout; the
// window fills the canvas, the layout in its middle (ui/window_scale.cpp).
void FitToPage(Form1& window)
{
    QScreen* screen = window.screen();
    const QRect canvas = DeviceGeometryOf(screen);  // in the page's pixels
    if (canvas.isEmpty()) return;
    const double fits = std::floor(std::min(double(canvas.width()) / Form1::kClientWidth,
                                            double(canvas.height()) / Form1::kClientHeight) * 100) / 100;
    const double scale = OwnScaleOf(screen) * std::max(LowestScale(), fits);
    // The scale as the toolkit keeps it may differ from it in the last bit.
    static QRect lastCanvas;
    const bool rescaled = std::abs(scale - ScaleOf(screen)) > 1e-9;
    if (rescaled) window.ShowAtScale(scale);
    if (rescaled || canvas != lastCanvas) RepaintWhole();
    lastCanvas = canvas;
}

// The canvas changes its size with the page's; the window's new scale
// changes the screen's geometry once more, which the fit then leaves as it
// is. The fit waits for the toolkit's turn, out of its handling of the
// screen's change.
void FollowPage(Form1& window)
{
    QScreen* screen = window.screen();
    QObject::connect(screen, &QScreen::geometryChanged, &window, [target = QPointer<Form1>(&window)] {
        QTimer::singleShot(0, target, [target] { FitToPage(*target); });
    });
    FitToPage(window);
}

EMSCRIPTEN_BINDINGS(orvane_pixel_ratio)
{
    emscripten::function("orvanePixelRatioChanged", &RepaintAtNewPixelRatio);
}

}  // namespace

void PrepareFonts()
{
    const emscripten::val fonts = emscripten::val::module_property("orvaneFonts");
    if (fonts.isUndefined()) return;
    const int count = fonts["length"].as<int>();
    for (int i = 0; i < count; ++i) QFontDatabase::addApplicationFontFromData(BytesOf(fonts[i]));
    QFont::insertSubstitution(QStringLiteral("IPAPMincho"), QString::fromLatin1(kLettersFace));
    // The page brings the cut of IPAPGothic that holds the window's own
    // texts; behind it the full face, once a name needs it and the page has
    // fetched it (ui/platform/text_glyphs_web.cpp), as on the desktop.
    QFont::insertSubstitution(QString::fromLatin1(kWindowGothicFace), QStringLiteral("IPAPGothic"));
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
    FollowPage(window);
    WatchPixelRatio();
    const emscripten::val shown = emscripten::val::module_property("orvaneShown");
    if (!shown.isUndefined()) shown();
}
