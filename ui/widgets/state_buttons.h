#pragma once

#include <QPushButton>

class QAccessibleInterface;

// The push buttons that show a state, and how screen readers get it.
//
// A tool button's bold caption shows that its tool or view is on; screen
// readers get that as the checked state of a check box, told when it
// changes. The look is a push button's as ever: the button itself is not
// checkable, which would draw it sunken and let a click toggle it.
class ToolButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    bool isOn() const { return font().bold(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    bool toldOn_ = false;
};

// A panel button shows and hides a panel of other controls; screen readers
// get whether the panel shows as the button's expanded state, told when it
// changes. `panel` is one control that shows exactly while the panel does.
class PanelButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    void setPanel(QWidget* panel);
    bool panelShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panel_ = nullptr;
};

// The accessible interface of both, for the toolkit's accessibility
// factory; null for other objects.
QAccessibleInterface* StateButtonAccessible(const QString& className, QObject* object);
