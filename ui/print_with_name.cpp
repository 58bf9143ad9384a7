// Printing the window with the pupil's name, and ending the program.
#include "ui/form1.h"

#include "ui/platform/print_service.h"
#include "ui/view/overlay_focus_mark.h"
#include "ui/view/overlay_label.h"
#include "ui/widgets/focus_ring.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>

#include <climits>

namespace {

// The name as typed; empty when the pupil cancels or gives none.
QString AskForName(QWidget* parent)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    dialog.setLabelText(QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。"));
    dialog.setInputMode(QInputDialog::TextInput);
    // A line edit stops at 32767 characters unless told otherwise.
    if (auto* field = dialog.findChild<QLineEdit*>()) field->setMaxLength(INT_MAX);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue();
}

// The window as the page shows it: the pupil's work without the marks of
// the keyboard's focus (the ring around the drawing area, the mark of the
// vertex the keys move, the focus frames of the controls), which belong to
// the screen.
QImage WithoutFocusMarks(Form1& window)
{
    const bool ring = window.gamenRing->isVisible(), mark = window.vertexMark->isVisible();
    const bool keyboard = window.testAttribute(Qt::WA_KeyboardFocusChange);
    window.gamenRing->hide();
    window.vertexMark->setVisible(false);
    window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage picture = window.grab().toImage();
    window.setAttribute(Qt::WA_KeyboardFocusChange, keyboard);
    window.vertexMark->setVisible(mark);
    window.gamenRing->setVisible(ring);
    return picture;
}

QString CouldNotPrint(const QString& reason)
{
    return QStringLiteral("印刷できませんでした: ") + reason;
}

// One landscape page of the queue with the picture as large as fits,
// centred. Returns why it could not be printed, or nothing.
QString PrintPicture(const QImage& picture, const QString& queue)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    // Qt turns to writing a file when it does not know the queue.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != queue)
        return CouldNotPrint(QStringLiteral("プリンター「%1」を使えません。").arg(queue));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Orvane"));
    QPainter painter;
    if (!painter.begin(&printer)) return CouldNotPrint(QStringLiteral("プリンター「%1」を使えません。").arg(queue));
    const QRect page(0, 0, printer.width(), printer.height());
    QRect target(QPoint(), picture.size().scaled(page.size(), Qt::KeepAspectRatio));
    target.moveCenter(page.center());
    painter.drawImage(target, picture);
    const bool ended = painter.end();
    const QString refusal = JobRefusal();
    if (!refusal.isEmpty()) return CouldNotPrint(refusal);
    if (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return CouldNotPrint(QStringLiteral("印刷データをプリンター「%1」に送れませんでした。").arg(queue));
    return {};
}

}  // namespace

void Form1::PrintWithName()
{
    const QString name = AskForName(this);
    if (name.isEmpty()) return;
    Label7->setText(QStringLiteral("名前：") + name);
    const DefaultPrinter printer = FindDefaultPrinter();
    const QString problem = printer.problem.isEmpty() ? PrintPicture(WithoutFocusMarks(*this), printer.name) : printer.problem;
    if (!problem.isEmpty()) QMessageBox::warning(this, QStringLiteral("印刷"), problem);
}

void Form1::QuitProgram()
{
    QCoreApplication::exit(0);
}
