#include "ui/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

namespace {

// Qt's own texts, the standard buttons of a dialog and a text field's context
// menu among them, in Japanese whatever the system's language, as every
// caption of the window is. They are looked for inside the program first,
// where the page in the browser brings them, then beside it, where a
// package may bring them along, then where Qt keeps its own.
void InstallJapaneseTranslations(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    const QString folders[] = {QStringLiteral(":/translations"),
                               QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_ja"), folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    }
    delete translator;
}

}  // namespace

void SetUpApplication(QApplication& app)
{
    // The installed desktop entry, so that desktops pair the window with it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.Orvane"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    InstallJapaneseTranslations(app);
}
