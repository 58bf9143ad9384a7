#pragma once

// What the platform adds to the watch over the start (start_up.cpp).

// A failure the platform can see coming before the toolkit starts.
enum class ForeseenFailure { None, NoMemory, FilesMissing };
ForeseenFailure ForeseeStartUpFailure();

// Shows a start-up failure where the user sees it, besides stderr. The
// message is UTF-8 and ends in a line break; this is also called from a
// crash's signal handler.
void ShowStartUpFailure(const char* message);

// Runs `onTimeout` (in a signal handler) when the start has not ended
// `seconds` after this call, where the platform can watch the time that
// way; EndStartUpTimeWatch ends the watch.
void WatchStartUpTime(unsigned seconds, void (*onTimeout)(int));
void EndStartUpTimeWatch();
