#pragma once

class QApplication;

// What the program sets on its application before the window is built: the
// desktop entry it belongs to, its widget style, and Qt's own texts in
// Japanese. The tests and the benchmark set theirs up the same way.
void SetUpApplication(QApplication& app);
