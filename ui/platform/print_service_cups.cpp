// The print service on Linux: CUPS, asked through libcups.
#include "ui/platform/print_service.h"

#include <cups/cups.h>

namespace {

constexpr int kConnectTimeoutMs = 3000;

QString Option(const cups_dest_t* dest, const char* name)
{
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

DefaultPrinter Problem(const QString& text)
{
    return {QString(), text};
}

// The default queue as the service describes it, or why there is none.
DefaultPrinter AskService(http_t* http)
{
    if (cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr)) {
        const QString name = QString::fromUtf8(dest->name);
        const bool stopped = Option(dest, "printer-state") == QLatin1String("5");
        const bool refusing = Option(dest, "printer-is-accepting-jobs") == QLatin1String("false");
        cupsFreeDests(1, dest);
        if (stopped)
            return Problem(QStringLiteral("プリンター「%1」は停止しています。\n"
                                          "プリンターを再開してから、もう一度印刷してください。")
                               .arg(name));
        if (refusing)
            return Problem(QStringLiteral("プリンター「%1」は印刷を受け付けていません。\n"
                                          "印刷を受け付けるようにしてから、もう一度印刷してください。")
                               .arg(name));
        return {name, QString()};
    }
    cups_dest_t* all = nullptr;
    const int count = cupsGetDests2(http, &all);
    cupsFreeDests(count, all);
    if (count == 0)
        return Problem(QStringLiteral("プリンターが見つかりません。\n"
                                      "プリンターを設定してから、もう一度印刷してください。"));
    return Problem(QStringLiteral("既定のプリンターが設定されていません。\n"
                                  "既定のプリンターを設定してから、もう一度印刷してください。"));
}

}  // namespace

// PRINTER and LPDEST name the default, as in every CUPS program.
DefaultPrinter FindDefaultPrinter()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs,
                                nullptr);
    if (!http)
        return Problem(QStringLiteral("印刷サービス（CUPS）が動いていません。\n"
                                      "印刷サービスを起動してから、もう一度印刷してください。"));
    DefaultPrinter found = AskService(http);
    httpClose(http);
    return found;
}

QString JobRefusal()
{
    // Qt does not look at what the service answered to the job; libcups
    // keeps that answer for the thread that handed the job over.
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    return QString::fromUtf8(cupsLastErrorString());
}
