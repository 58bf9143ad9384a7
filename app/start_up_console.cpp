#include "app/start_up_platform.h"

// The toolkit itself says what goes wrong, and stderr is where the terminal
// or the launcher keeps what the program says.
ForeseenFailure ForeseeStartUpFailure()
{
    return ForeseenFailure::None;
}

void ShowStartUpFailure(const char*) {}
