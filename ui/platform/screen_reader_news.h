#pragma once

class QString;
class QWidget;

// What the program tells screen readers beyond the toolkit's own events:
// a new description of a control, the panel of a button opened or closed,
// and a message for the pupil about what just happened. Each is told at
// once; the callers decide when a change is worth telling.
//
// Where the toolkit's own events reach screen readers whole, these are
// those events; where they do not, the platform's file says why.

// `widget`'s accessible description is now `text`.
void TellDescriptionChanged(QWidget* widget, const QString& text);
// The panel that `button` shows and hides is now open, or closed.
void TellExpandedChanged(QWidget* button, bool expanded);
// A message read to the pupil by the screen reader, as a change of the
// description of `focused`, the control with the focus; the control keeps
// its own description.
void TellMessage(QWidget* focused, const QString& text);
