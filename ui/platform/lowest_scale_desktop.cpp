/*
 * Gives a fixed 1 as the desktop's lowest scale.
 */
#include "ui/platform/screen_scale.h"

double LowestScale()
{
    return 1;
}
