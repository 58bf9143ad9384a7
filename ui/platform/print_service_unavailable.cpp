// A page in the browser reaches no print service of ours.
#include "ui/platform/print_service.h"

#include <QMetaObject>

namespace {

class NoPrintService final : public PrintService {
public:
    QString name() const override { return QStringLiteral("ブラウザー"); }

    void print(const QImage&) override
    {
        QMetaObject::invokeMethod(this, [this] { emit finished({PrintProblem::NoPrinter, {}}); }, Qt::QueuedConnection);
    }
};

}  // namespace

PrintService* PrintService::Create(QObject* parent)
{
    auto* service = new NoPrintService;
    service->setParent(parent);
    return service;
}
