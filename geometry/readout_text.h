#pragma once

#include <string>

// " 72" for 72, "-5" for -5: the form of every vertex readout but the last.
std::string BlankSignedText(int value);
// "180", "-5": the form of the last vertex's readout and of the total.
std::string PlainText(int value);
// The whole number a readout caption spells, leading blanks ignored; 0 when
// it spells none.
int NumericValue(const std::string& caption);
