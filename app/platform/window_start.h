#pragma once

class Form1;

// What differs between the desktop and the page in the browser when the
// program starts: before the window is made, and how it is shown.
void PrepareFonts();
void ShowMainWindow(Form1& window);
