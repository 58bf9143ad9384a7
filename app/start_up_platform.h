#pragma once

// What the platform adds to the watch over the start (start_up.cpp).

// A failure the platform can see coming before the toolkit starts.
enum class ForeseenFailure { None, NoMemory, FilesMissing };
ForeseenFailure ForeseeStartUpFailure();

// Shows a start-up failure where the user sees it, besides stderr. The
// message is UTF-8 and ends in a line break; this is also called from a
// crash's signal handler.
void ShowStartUpFailure(const char* message);
