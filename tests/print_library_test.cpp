// Printing where the library through which the print service is asked is
// broken or too old: the test run puts such a libcups first on the
// library path. The pupil is told so in plain words, the window goes on,
// and every further print is told the same.
#include "modal_answers.h"
#include "window_fixture.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

class WithoutAPrintLibrary : public WindowTest {
protected:
    // A click on 印刷 whose name dialog is answered with `name`; returns the
    // text of the message box that follows, empty when none came.
    QString printAndReadTheMessage(const QString& name)
    {
        QString told;
        ModalAnswers answers;
        answers.then([&](QWidget* d) {
            auto* field = d->findChild<QLineEdit*>();
            if (!qobject_cast<QInputDialog*>(d) || !field) return;
            for (QChar c : name) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            ModalAnswers::click(d, QDialogButtonBox::Ok);
        });
        answers.then([&](QWidget* d) {
            if (auto* box = qobject_cast<QMessageBox*>(d)) {
                told = box->text();
                ModalAnswers::click(d, QDialogButtonBox::Ok);
            }
        });
        click(f().Command6);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty() && !QApplication::activeModalWidget(); }, 30000));
        EXPECT_EQ(answers.unanswered(), 0);
        return told;
    }
};

TEST_F(WithoutAPrintLibrary, TellsWhyAtEveryPrintAndTheWindowGoesOn)
{
    if (qEnvironmentVariableIsEmpty("ORVANE_BROKEN_PRINT_LIBRARY"))
        GTEST_SKIP() << "run by CTest with a broken libcups first on the library path";
    for (const QString& name : {QStringLiteral("伊藤"), QStringLiteral("佐藤")}) {
        const QString told = printAndReadTheMessage(name);
        EXPECT_TRUE(told.startsWith(QStringLiteral("印刷サービス（CUPS）を使うためのファイルが見つからないか、壊れています。")))
            << told.toStdString();
        EXPECT_EQ(f().Label7->text(), QStringLiteral("名前：") + name);
    }
}

}  // namespace
