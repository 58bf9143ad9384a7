#pragma once

#include "modal_answers.h"
#include "print_queue.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>

#include <cups/cups.h>

#include <functional>
#include <vector>

// A fresh window whose 印刷 button is clicked and whose dialogs are answered
// through their widgets, with the test print queue, where there is one, to
// count the jobs.

// How the pupil fills the name field.
enum class Entry { Keys, InputMethod, Paste };

// The default printer of the test process is chosen with PRINTER, which
// every CUPS program reads when it asks; a queue that does not exist there
// is told as such.
inline const char* const kMissingQueue = "NoSuchQueue";
inline const QString kNoDefault = QStringLiteral("既定のプリンターが設定されていません。");
inline const QString kNamedMissing = QStringLiteral("使うように指定されたプリンター「NoSuchQueue」はありません。");
inline const QString kNoService = QStringLiteral("印刷サービス（CUPS）が動いていません。");
inline const QString kNotAnswering = QStringLiteral("印刷サービス（CUPS）が応答しません。");

// The print service that the test process talks to, for one test. libcups
// keeps the server it found first, so it is told to look again.
class PrintServiceAt {
public:
    explicit PrintServiceAt(const QString& server) : saved_(qgetenv("CUPS_SERVER"))
    {
        qputenv("CUPS_SERVER", server.toUtf8());
        cupsSetServer(nullptr);
    }
    ~PrintServiceAt()
    {
        if (saved_.isNull()) qunsetenv("CUPS_SERVER");
        else qputenv("CUPS_SERVER", saved_);
        cupsSetServer(nullptr);
    }

private:
    QByteArray saved_;
};

struct NameDialog {
    QString title, prompt, initial;
    bool modal = false, ok = false, cancel = false;
};

struct Message {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qint64 shownAfterMs = 0;  // since the click on 印刷
};

class PrintTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        savedPrinter_ = qgetenv("PRINTER");
        qunsetenv("LPDEST");  // it would win over PRINTER
        queue = TestPrintQueue::FromEnvironment(whyNoQueue);
        jobsBefore = queue.isSet() ? queue.newestJob() : 0;
    }
    void TearDown() override
    {
        for (int job : newJobs())
            if (const QString pdf = queue.pdfOf(job); !pdf.isEmpty()) QFile::remove(pdf);
        qputenv("PRINTER", savedPrinter_);
        WindowTest::TearDown();
    }

    void useDefaultPrinter(const QString& name) { qputenv("PRINTER", name.toUtf8()); }
    // The test queue where there is one, so that a print that should not
    // happen leaves a job; else no default, so that it leaves a message.
    void useTestQueueIfAny() { useDefaultPrinter(queue.isSet() ? queue.name : kMissingQueue); }
    std::vector<int> newJobs() const { return queue.isSet() ? queue.jobsAfter(jobsBefore) : std::vector<int>(); }

    static void enter(QLineEdit* field, const QString& text, Entry how)
    {
        switch (how) {
        case Entry::Keys:
            // A key press per character; QTest::keyClicks knows only ASCII keys.
            for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            break;
        case Entry::InputMethod: {
            QInputMethodEvent composing(QStringLiteral("なまえ"), {});
            QCoreApplication::sendEvent(field, &composing);
            QInputMethodEvent committed;
            committed.setCommitString(text);
            QCoreApplication::sendEvent(field, &committed);
            break;
        }
        case Entry::Paste:
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            break;
        }
    }

    // A click on 印刷, or what `openDialog` does instead, whose name dialog
    // is answered with `text` and then the button (or key); a message box
    // that follows is kept and answered OK. Returns when the print is over:
    // the last of its dialogs has closed.
    void clickPrint(const QString& text, Entry how = Entry::Keys,
                    QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok, Qt::Key key = Qt::Key_unknown)
    {
        ModalAnswers answers;
        QElapsedTimer sinceClick;
        answers.then([&](QWidget* d) {
            auto* input = qobject_cast<QInputDialog*>(d);
            auto* field = d->findChild<QLineEdit*>();
            auto* buttons = d->findChild<QDialogButtonBox*>();
            if (!input || !field || !buttons) return;
            dialog = {input->windowTitle(), input->labelText(), field->text(), input->isModal(),
                      buttons->button(QDialogButtonBox::Ok) != nullptr,
                      buttons->button(QDialogButtonBox::Cancel) != nullptr};
            enter(field, text, how);
            typed = field->text();
            if (key != Qt::Key_unknown) QTest::keyClick(field, key);
            else ModalAnswers::click(d, button);
        });
        answers.then([&](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            messages.push_back(box ? Message{box->windowTitle(), box->text(), box->icon(), sinceClick.elapsed()}
                                   : Message{QString(), QString::fromUtf8(d->metaObject()->className())});
            if (box) ModalAnswers::click(d, QDialogButtonBox::Ok);
        });
        sinceClick.start();
        if (openDialog) openDialog();
        else click(f().Command6);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 90000));
        endedAfterMs = sinceClick.elapsed();
        unanswered = answers.unanswered();
    }

    std::function<void()> openDialog;
    TestPrintQueue queue;
    QString whyNoQueue;
    int jobsBefore = 0;
    NameDialog dialog;
    QString typed;
    std::vector<Message> messages;
    qint64 endedAfterMs = 0;  // from the click to the close of the print's last dialog
    int unanswered = 0;

private:
    QByteArray savedPrinter_;
};
