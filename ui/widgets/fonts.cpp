#include "ui/widgets/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QWidget>

#include <algorithm>

namespace {

// Where the build puts the cuts of the free faces that hold the glyphs of the
// window's own texts (a desktop without the design faces then reads no more
// than those glyphs); the full faces stand behind them for any other text.
const QString kBuiltInFonts = QStringLiteral(":/fonts");

void RegisterBuiltInFonts()
{
    const QDir folder(kBuiltInFonts);
    for (const QString& file : folder.entryList(QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(folder.filePath(file));
}

bool Present(const QString& family)
{
    if (QFontDatabase::hasFamily(family)) return true;
    const QStringList substitutes = QFont::substitutes(family);
    return std::any_of(substitutes.cbegin(), substitutes.cend(),
                       [](const QString& substitute) { return QFontDatabase::hasFamily(substitute); });
}

// Only the families this system has, in their order: for each family it
// lacks, fontconfig would search its fallbacks again for every face.
QStringList PresentOf(const QStringList& families)
{
    QStringList present;
    for (const QString& family : families)
        if (Present(family)) present << family;
    return present.isEmpty() ? families : present;
}

struct Families {
    QStringList gothic, mincho, ui;
};

const Families& FamiliesHere()
{
    static const Families families = [] {
        RegisterBuiltInFonts();
        const QString gothic = QStringLiteral("Orvane Window Gothic");
        return Families{
            PresentOf({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), gothic,
                       QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}),
            PresentOf({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho"), QStringLiteral("Orvane Letters"),
                       QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")}),
            PresentOf({QStringLiteral("MS UI Gothic"), gothic, QStringLiteral("IPAPGothic"),
                       QStringLiteral("IPAGothic")}),
        };
    }();
    return families;
}

QFont FontOf(const QStringList& families, int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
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
