#pragma once

// Ends the program at once, without a question. In the browser a program
// cannot end: there the window goes and the page says that it has ended.
void EndProgram();
