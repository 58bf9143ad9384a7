#include "ui/widgets/state_buttons.h"

#include "ui/platform/screen_reader_news.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

namespace {

void TellChanged(QWidget* button, void (*mark)(QAccessible::State&))
{
    QAccessible::State changed;
    mark(changed);
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

// A button to screen readers, with the state its kind shows, and the press
// action, which clicks it as the toolkit's own buttons do. A tool button is
// a check box: the bus has toggle buttons, but Qt 6.4's bridge gives none,
// and screen readers (Orca) speak the checked state of a check box, never
// that of a push button.
class StateButtonInterface : public QAccessibleWidget {
public:
    explicit StateButtonInterface(QPushButton* button)
        : QAccessibleWidget(button, qobject_cast<ToolButton*>(button) ? QAccessible::CheckBox : QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        if (auto* tool = qobject_cast<ToolButton*>(button())) {
            s.checkable = true;
            s.checked = tool->isOn();
        }
        if (auto* panel = qobject_cast<PanelButton*>(button())) {
            s.expandable = true;
            s.expanded = panel->panelShown();
            s.collapsed = !s.expanded;
        }
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) return button()->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action != pressAction()) return QAccessibleWidget::doAction(action);
        if (button()->isEnabled()) button()->animateClick();
    }

private:
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
};

}  // namespace

void ToolButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() != QEvent::FontChange || isOn() == toldOn_) return;
    toldOn_ = isOn();
    TellChanged(this, [](QAccessible::State& s) { s.checked = true; });
}

void PanelButton::setPanel(QWidget* panel)
{
    panel_ = panel;
    panel_->installEventFilter(this);
}

bool PanelButton::panelShown() const
{
    return panel_ && panel_->isVisibleTo(window());
}

bool PanelButton::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        TellExpandedChanged(this, event->type() == QEvent::ShowToParent);
    return false;
}

QAccessibleInterface* StateButtonAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("ToolButton") || className == QLatin1String("PanelButton"))
        return new StateButtonInterface(static_cast<QPushButton*>(object));
    return nullptr;
}
