// Screen readers told through the toolkit's own events, which carry what
// changed on Windows and in the browser. A message has no event of its own
// in this toolkit, so only the changes of state are told.
#include "ui/platform/screen_reader_news.h"

#include <QAccessible>
#include <QWidget>

void TellDescriptionChanged(QWidget* widget, const QString&)
{
    QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void TellExpandedChanged(QWidget* button, bool)
{
    QAccessible::State changed;
    changed.expanded = changed.collapsed = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

void TellMessage(QWidget*, const QString&) {}
