/*
 * Gives a fixed 0.25 as the browser's lowest scale.
 */
#include "ui/platform/screen_scale.h"

double LowestScale()
{
    return 0.25;
}
