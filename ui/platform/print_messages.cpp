// What the pupil reads when a print does not happen: the same words on
// every platform for the same cause.
#include "ui/platform/print_service.h"

// Picks the text by cause alone and fills its one gap with either the service's name or the
// printer's. An empty result means there is nothing to tell, so a cause without a text of its own
// would pass for a print that worked.
QString Explain(const PrintOutcome& outcome, const QString& service)
{
    const QString& printer = outcome.printer;
    switch (outcome.problem) {
    case PrintProblem::None:
        return {};
    case PrintProblem::NoService:
        return QStringLiteral("印刷サービス（%1）が動いていません。\n"
                              "印刷サービスを起動してから、もう一度印刷してください。")
            .arg(service);
    case PrintProblem::NoPrintLibrary:
        return QStringLiteral("印刷サービス（%1）を使うためのファイルが見つからないか、壊れています。\n"
                              "印刷サービスをインストールし直してから、もう一度印刷してください。")
            .arg(service);
    // Names the service only: PrintService::watchSilence reports this cause with an empty printer.
    case PrintProblem::NotAnswering:
        return QStringLiteral("印刷サービス（%1）が応答しません。\n"
                              "しばらくしてから、もう一度印刷してください。")
            .arg(service);
    case PrintProblem::NoPrinter:
        return QStringLiteral("プリンターが見つかりません。\n"
                              "プリンターを設定してから、もう一度印刷してください。");
    case PrintProblem::NoDefaultPrinter:
        return QStringLiteral("既定のプリンターが設定されていません。\n"
                              "既定のプリンターを設定してから、もう一度印刷してください。");
    // The name is the queue without its instance: for "office/duplex" the CUPS service looks up
    // and reports "office".
    case PrintProblem::NamedPrinterMissing:
        return QStringLiteral("使うように指定されたプリンター「%1」はありません。\n"
                              "プリンターの名前を確かめてから、もう一度印刷してください。")
            .arg(printer);
    // Comes from a check before the job is sent, or from JudgeCupsJob for a job left waiting at a
    // stopped printer.
    case PrintProblem::Stopped:
        return QStringLiteral("プリンター「%1」は停止しています。\n"
                              "プリンターを再開してから、もう一度印刷してください。")
            .arg(printer);
    case PrintProblem::Refusing:
        return QStringLiteral("プリンター「%1」は印刷を受け付けていません。\n"
                              "印刷を受け付けるようにしてから、もう一度印刷してください。")
            .arg(printer);
    case PrintProblem::Offline:
        return QStringLiteral("プリンター「%1」に接続できません。\n"
                              "プリンターの電源と接続を確かめてから、もう一度印刷してください。")
            .arg(printer);
    case PrintProblem::PaperOut:
        return QStringLiteral("プリンター「%1」の用紙がありません。\n"
                              "用紙を入れてから、もう一度印刷してください。")
            .arg(printer);
    case PrintProblem::PrinterError:
        return QStringLiteral("プリンター「%1」でエラーが起きています。\n"
                              "プリンターを確かめてから、もう一度印刷してください。")
            .arg(printer);
    case PrintProblem::DiskFull:
        return QStringLiteral("ディスクがいっぱいで、印刷データを書き込めませんでした。\n"
                              "不要なファイルを削除して空きを作ってから、もう一度印刷してください。");
    case PrintProblem::NotSent:
        // Unlike the other failures, this one gives the pupil no next step.
        return QStringLiteral("印刷できませんでした: 印刷データをプリンター「%1」に送れませんでした。").arg(printer);
    case PrintProblem::JobRefused:
        return QStringLiteral("印刷できませんでした: 印刷サービスがプリンター「%1」への印刷を断りました。\n"
                              "プリンターの設定を確かめてから、もう一度印刷してください。")
            .arg(printer);
    case PrintProblem::JobCancelled:
        return QStringLiteral("印刷できませんでした: プリンター「%1」への印刷が取り消されました。\n"
                              "もう一度印刷してください。")
            .arg(printer);
    case PrintProblem::JobAborted:
        return QStringLiteral("印刷できませんでした: プリンター「%1」で印刷が中止されました。\n"
                              "プリンターを確かめてから、もう一度印刷してください。")
            .arg(printer);
    }
    // Reached only by a value outside the enumeration, as every case returns. With no default
    // label, compilers can warn when a new cause has no text here.
    return {};
}
