#include "app/platform/start_up_watch.h"

// The toolkit itself says what goes wrong, and stderr is where the terminal
// or the launcher keeps what the program says.
ForeseenFailure ForeseeStartUpFailure()
{
    return ForeseenFailure::None;
}

void ShowStartUpFailure(const char*) {}

// No watch on the time: in the browser alarm(0) does not end an alarm but
// raises it at once, and the earlier alarm still comes, so the watch would
// end a page that works; and the page has no connection to a screen whose
// answer a start could wait for.
void WatchStartUpTime(unsigned, void (*)(int)) {}
void EndStartUpTimeWatch() {}
