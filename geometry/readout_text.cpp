/*
 * Writes whole numbers as captions and reads them back, which AngleMeasurement::readout depends
 * on.
 */
#include "geometry/readout_text.h"

#include <charconv>

std::string BlankSignedText(int value)
{
    return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

std::string PlainText(int value)
{
    return std::to_string(value);
}

int NumericValue(const std::string& caption)
{
    const auto first = caption.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    int value = 0;
    // from_chars leaves value untouched when no number matches, so the result stays 0.
    std::from_chars(caption.data() + first, caption.data() + caption.size(), value);
    return value;
}
