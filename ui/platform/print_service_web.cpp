// Printing in the browser: the page holds the picture as the one thing it
// prints, on a landscape page as large as fits, and opens the browser's own
// print dialog, which is the browser's from then on. So the print is done
// once the picture is handed over. The page takes it as PNG bytes through
// the module's property orvanePrint.
#include "ui/platform/print_service.h"

#include <QBuffer>
#include <QByteArray>
#include <QMetaObject>

#include <emscripten/val.h>

namespace {

class BrowserPrintService final : public PrintService {
public:
    QString name() const override { return QStringLiteral("ブラウザー"); }

    void print(const QImage& picture) override
    {
        const emscripten::val handOver = emscripten::val::module_property("orvanePrint");
        PrintOutcome outcome;
        if (handOver.isUndefined()) {
            outcome.problem = PrintProblem::NoService;
        } else {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            // A copy: a view of the program's memory lasts only until it grows.
            const emscripten::val view(
                emscripten::typed_memory_view(png.size(), reinterpret_cast<const unsigned char*>(png.constData())));
            handOver(emscripten::val::global("Uint8Array").new_(view));
        }
        const int ticket = ++ticket_;
        QMetaObject::invokeMethod(
            this, [this, ticket, outcome] {
                if (ticket == ticket_) emit finished(outcome);
            },
            Qt::QueuedConnection);
    }

    void cancel() override { ++ticket_; }

private:
    int ticket_ = 0;  // the print whose outcome is still awaited
};

}  // namespace

PrintService* PrintService::Create(QObject* parent)
{
    auto* service = new BrowserPrintService;
    service->setParent(parent);
    return service;
}
