#include "app/platform/start_up_watch.h"

#include <csignal>
#include <cstddef>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// What a start to the first paint maps beyond what is mapped when main()
// begins, all threads sharing one heap: about 46 MiB on a Debian 12
// desktop; the rest is room for other fonts, input methods and screens.
constexpr std::size_t kStartUpRoom = std::size_t(56) << 20;

}  // namespace

// Under a limit on the address space (ulimit -v) a start short of room
// fails somewhere inside the toolkit or its libraries, and some of those
// places cannot fail softly: GLib ends the process on any allocation it
// cannot make, and in a thread of the accessibility bridge its report of
// that can overflow the thread's stack, where no handler can run. So the
// room is taken and given back before the toolkit starts; where it cannot
// be had, the start ends at once with the plain words. Without a limit
// nothing is asked.
//
// Under a limit every thread also shares the one heap: the C library would
// give a thread that allocates a heap of its own, reserving 64 MiB of the
// address space, or not, as the threads happen to meet; the room a start
// needs would then swing by that much, and no check before it could hold.
ForeseenFailure ForeseeStartUpFailure()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return ForeseenFailure::None;
    mallopt(M_ARENA_MAX, 1);
    // Address space only: nothing of it is touched, so no memory is used.
    void* room = mmap(nullptr, kStartUpRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return ForeseenFailure::NoMemory;
    munmap(room, kStartUpRoom);
    return ForeseenFailure::None;
}

// stderr is where the terminal or the launcher keeps what the program says.
void ShowStartUpFailure(const char*) {}

void WatchStartUpTime(unsigned seconds, void (*onTimeout)(int))
{
    std::signal(SIGALRM, onTimeout);
    alarm(seconds);
}

void EndStartUpTimeWatch()
{
    alarm(0);
    std::signal(SIGALRM, SIG_DFL);
}
