#include "ui/widgets/fonts.h"

#include "ui/widgets/face_names.h"

#include <QDir>
#include <QFontDatabase>
#include <QResource>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace {

// Where the build puts the cuts of the free faces that hold the glyphs of the
// window's own texts (a desktop without the design faces then reads no more
// than those glyphs); the full faces stand behind them for any other text.
const QString kBuiltInFonts = QStringLiteral(":/fonts");

// The cuts are stored uncompressed, so the font database and FreeType read
// them where the program's file is mapped, instead of each from a copy of
// its own on the heap (a file name of the resources makes both read it).
void RegisterBuiltInFonts()
{
    const QDir folder(kBuiltInFonts);
    for (const QString& file : folder.entryList(QDir::Files, QDir::Name)) {
        const QResource font(folder.filePath(file));
        if (font.compressionAlgorithm() != QResource::NoCompression) {
            QFontDatabase::addApplicationFont(folder.filePath(file));
            continue;
        }
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), qsizetype(font.size())));
    }
}

// Only the families this system has, in their order: for each family it
// lacks, fontconfig would search its fallbacks again for every face. The
// names are looked up in the list of families: QFontDatabase::hasFamily
// would ask fontconfig's substitution rules about each, which costs about
// as much as loading a face.
QStringList PresentOf(const QStringList& families, const QStringList& here)
{
    auto present = [&](const QString& family) {
        if (here.contains(family, Qt::CaseInsensitive)) return true;
        const QStringList substitutes = QFont::substitutes(family);
        return std::any_of(substitutes.cbegin(), substitutes.cend(),
                           [&](const QString& substitute) { return here.contains(substitute, Qt::CaseInsensitive); });
    };
    QStringList kept;
    std::copy_if(families.cbegin(), families.cend(), std::back_inserter(kept), present);
    return kept.isEmpty() ? families : kept;
}

struct Families {
    QStringList gothic, mincho, ui;
};

// The Japanese faces a Windows has without the design faces (on one that
// is not Japanese, Yu Gothic comes with the system, the others with its
// Japanese fonts), by their English and their Japanese names: which of the
// two the system lists depends on its language.
QStringList JapaneseWindowsFaces()
{
    return {QStringLiteral("Yu Gothic"), QStringLiteral("游ゴシック"), QStringLiteral("Meiryo"),
            QStringLiteral("メイリオ"),  QStringLiteral("MS Gothic"), QStringLiteral("ＭＳ ゴシック")};
}

const Families& FamiliesHere()
{
    static const Families families = [] {
        RegisterBuiltInFonts();
        const QStringList here = QFontDatabase::families();
        const QString gothic = QString::fromLatin1(kWindowGothicFace);
        const QStringList windows = JapaneseWindowsFaces();
        return Families{
            PresentOf(QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), gothic,
                                  QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")} +
                          windows,
                      here),
            PresentOf(QStringList{QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho"),
                                  QString::fromLatin1(kLettersFace), QStringLiteral("IPAPMincho"),
                                  QStringLiteral("IPAMincho")} +
                          windows,
                      here),
            PresentOf(QStringList{QStringLiteral("MS UI Gothic"), gothic, QStringLiteral("IPAPGothic"),
                                  QStringLiteral("IPAGothic")} +
                          windows,
                      here),
        };
    }();
    return families;
}

QFont::HintingPreference currentHinting = QFont::PreferVerticalHinting;

QFont FontOf(const QStringList& families, int pixelSize, bool bold)
{
    QFont font;
    font.setHintingPreference(currentHinting);
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Where the system has none of the families, a sans-serif face rather
    // than whatever face the system would take for a missing name.
    font.setStyleHint(QFont::SansSerif, QFont::PreferMatch);
    return font;
}

}  // namespace

QFont GothicFont(int pixelSize, bool bold)
{
    return FontOf(FamiliesHere().gothic, pixelSize, bold);
}

QFont MinchoFont(int pixelSize, bool bold)
{
    return FontOf(FamiliesHere().mincho, pixelSize, bold);
}

QFont DefaultUiFont()
{
    return FontOf(FamiliesHere().ui, 12, false);
}

QFont PageDialogFont()
{
    QFont font = DefaultUiFont();
    font.setPixelSize(16);
    return font;
}

void SetBold(QWidget* widget, bool bold)
{
    QFont font = widget->font();
    if (font.bold() == bold) return;
    font.setBold(bold);
    widget->setFont(font);
}

QFont::HintingPreference TextHintingAt(double ratio)
{
    return ratio == 1 ? QFont::PreferVerticalHinting : QFont::PreferNoHinting;
}

QFont::HintingPreference TextHinting()
{
    return currentHinting;
}

void SetTextHinting(QFont::HintingPreference hinting)
{
    currentHinting = hinting;
}
