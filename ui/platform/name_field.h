#pragma once

class QInputDialog;

// Where the toolkit's line edit cannot take every way a pupil enters text,
// the platform lends the name dialog's line edit a field of its own. In the
// browser it is a text field of the page laid over the line edit, unseen:
// it takes an input method's composition and candidates, a touch keyboard
// and paste, and what it holds is the line edit's text; Enter in it answers
// as OK, Escape as キャンセル. On the desktop the line edit takes them all
// itself, and nothing is lent.
void LendPlatformField(QInputDialog* dialog);
