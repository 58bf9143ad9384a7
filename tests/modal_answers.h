#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <functional>

// Answers the modal dialogs that a click opens, one after another, from a
// timer while the dialog is open. A dialog that only shows a wait is left
// to end by itself, as a pupil waits. A dialog that was not expected, one
// that an answer failed to close, or a wait that does not end is closed
// and counted, so nothing waits for ever.
class ModalAnswers {
public:
    using Answer = std::function<void(QWidget* dialog)>;

    ModalAnswers()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(20);
    }

    ModalAnswers& then(Answer answer)
    {
        answers_.push_back(std::move(answer));
        return *this;
    }

    // Answers that found no dialog to answer.
    int unused() const { return int(answers_.size()); }
    // Dialogs that no answer was given for, or that stayed open after it.
    int unanswered() const { return unanswered_; }

    // A click of a dialog's button with the mouse, on its native window.
    static void click(QWidget* dialog, QDialogButtonBox::StandardButton which)
    {
        QPushButton* button = dialog->findChild<QDialogButtonBox*>()->button(which);
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, button->mapTo(dialog, button->rect().center()));
    }

private:
    void look()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) return;
        if (qobject_cast<QProgressDialog*>(dialog)) {
            if (++roundsWaited_ < kLongestWaitRounds) return;
            ++unanswered_;
            dialog->close();
            return;
        }
        if (dialog == handled_) {
            // Still open after its answer: give it a few rounds to close.
            if (++roundsOpen_ < 25) return;
            ++unanswered_;
            dialog->close();
            return;
        }
        handled_ = dialog;
        roundsOpen_ = 0;
        if (answers_.empty()) {
            ++unanswered_;
            dialog->close();
            return;
        }
        const Answer answer = std::move(answers_.front());
        answers_.pop_front();
        answer(dialog);
    }

    static constexpr int kLongestWaitRounds = 60 * 1000 / 20;

    QTimer timer_;
    std::deque<Answer> answers_;
    int roundsWaited_ = 0;
    QPointer<QWidget> handled_;
    int roundsOpen_ = 0;
    int unanswered_ = 0;
};
