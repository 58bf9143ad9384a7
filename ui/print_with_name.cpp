// Printing the window with the pupil's name, and ending the program.
#include "ui/form1.h"

#include "ui/overlay_label.h"

#include <QCoreApplication>
#include <QInputDialog>

void Form1::PrintWithName()
{
    bool accepted = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("印刷"),
                                               QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。"),
                                               QLineEdit::Normal, QString(), &accepted);
    if (!accepted || name.isEmpty()) return;
    Label7->setText(QStringLiteral("名前：") + name);
}

void Form1::QuitProgram()
{
    QCoreApplication::exit(0);
}
