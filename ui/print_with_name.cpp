// Printing the window with the pupil's name, and ending the program.
//
// The dialogs are opened, never run in a loop of their own: each answer
// comes back as a signal, so the window's event loop keeps turning. A
// print runs as one sequence at a time, the name dialog, the wait while
// the print service works, the warning if it failed; each is window-modal,
// so nothing a pupil does to the window meanwhile is kept for later, and a
// second 印刷 cannot start a second print.
#include "ui/form1.h"

#include "ui/platform/name_field.h"
#include "ui/platform/print_service.h"
#include "ui/platform/text_glyphs.h"
#include "ui/platform/program_end.h"
#include "ui/view/overlay_focus_mark.h"
#include "ui/view/overlay_label.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/fonts.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>

#include <climits>

namespace {

const QString kTitle = QStringLiteral("印刷");

QInputDialog* NameDialog(QWidget* parent)
{
    auto* dialog = new QInputDialog(parent);
    dialog->setWindowTitle(kTitle);
    dialog->setLabelText(QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。"));
    dialog->setInputMode(QInputDialog::TextInput);
    // A line edit stops at 32767 characters unless told otherwise.
    if (auto* field = dialog->findChild<QLineEdit*>()) field->setMaxLength(INT_MAX);
    LendPlatformField(dialog);
    // The glyphs of what is typed are fetched while the pupil types, if the
    // window's faces lack them.
    QObject::connect(dialog, &QInputDialog::textValueChanged, dialog,
                     [dialog](const QString& text) { WithGlyphsOf(text, GothicFont(16), dialog, [] {}); });
    return dialog;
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
    const QImage picture = window.PictureAtScaleOne();
    window.setAttribute(Qt::WA_KeyboardFocusChange, keyboard);
    window.vertexMark->setVisible(mark);
    window.gamenRing->setVisible(ring);
    return picture;
}

// Shown while the print service works; its button gives up the wait.
QProgressDialog* WaitDialog(QWidget* parent)
{
    auto* dialog = new QProgressDialog(QStringLiteral("印刷しています。しばらくお待ちください。"),
                                       QStringLiteral("キャンセル"), 0, 0, parent);
    dialog->setWindowTitle(kTitle);
    dialog->setMinimumDuration(0);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    return dialog;
}

}  // namespace

// Every dialog of the window opens through here. A press held on the
// drawing area ends first, as its release would have ended it: the
// release may go to the dialog, and the area would wait for it for ever.
void Form1::OpenDialog(QDialog* dialog, std::function<void(int result)> answered)
{
    CancelMousePress();
    gamen->endPress();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    openDialog_ = dialog;
    // A dialog can finish twice (closed after its button); it is answered once.
    connect(dialog, &QDialog::finished, this, [this, dialog, answered = std::move(answered)](int result) {
        if (openDialog_ != dialog) return;
        openDialog_ = nullptr;
        answered(result);
    });
    dialog->open();
}

void Form1::PrintWithName()
{
    if (printing_) return;
    printing_ = true;
    QInputDialog* dialog = NameDialog(this);
    OpenDialog(dialog, [this, dialog](int result) {
        const QString name = result == QDialog::Accepted ? dialog->textValue() : QString();
        if (name.isEmpty()) {
            printing_ = false;
            TellPupil(QStringLiteral("名前がないので、印刷しませんでした。"));
            return;
        }
        // Drawn and printed with its own glyphs, whichever the pupil typed.
        WithGlyphsOf(name, GothicFont(16), this, [this, name] {
            Label7->setText(QStringLiteral("名前：") + name);
            PrintPicture(WithoutFocusMarks(*this));
        });
    });
}

void Form1::PrintPicture(const QImage& picture)
{
    if (!printService_) {
        printService_ = PrintService::Create(this);
        connect(printService_, &PrintService::finished, this, &Form1::PrintFinished);
    }
    QProgressDialog* wait = WaitDialog(this);
    // The button, Escape and closing the dialog all give up the wait.
    connect(wait, &QProgressDialog::canceled, wait, &QDialog::reject);
    OpenDialog(wait, [this](int) {
        printService_->cancel();
        printing_ = false;
        TellPupil(QStringLiteral("印刷をやめました。"));
    });
    printService_->print(picture);
}

void Form1::PrintFinished(const PrintOutcome& outcome)
{
    if (QDialog* wait = openDialog_) {
        openDialog_ = nullptr;
        wait->close();
    }
    const QString problem = Explain(outcome, printService_->name());
    if (problem.isEmpty()) {
        printing_ = false;
        TellPupil(outcome.printer.isEmpty() ? QStringLiteral("印刷しました。")
                                            : QStringLiteral("プリンター「%1」に印刷しました。").arg(outcome.printer));
        return;
    }
    auto* warning = new QMessageBox(QMessageBox::Warning, kTitle, problem, QMessageBox::Ok, this);
    OpenDialog(warning, [this](int) { printing_ = false; });
}

void Form1::QuitProgram()
{
    EndProgram();
}
