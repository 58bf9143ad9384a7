#include "ui/widgets/fonts.h"

#include <QWidget>

namespace {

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
    return FontOf({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                   QStringLiteral("IPAGothic")},
                  pixelSize, bold);
}

QFont MinchoFont(int pixelSize, bool bold)
{
    return FontOf({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho"), QStringLiteral("IPAPMincho"),
                   QStringLiteral("IPAMincho")},
                  pixelSize, bold);
}

QFont DefaultUiFont()
{
    return FontOf({QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}, 12,
                  false);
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
