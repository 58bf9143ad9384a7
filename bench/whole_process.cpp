// The whole-process benchmark: Orvane and the floor, a bare Qt window of
// the same size, each started as its own process on the X server of
// DISPLAY, one after the other, and sent the same pointer stream through
// XTest: a press on vertex A, a drag round a circle, a release. For each it
// measures, from outside the process:
//   - CPU per move: utime + stime of /proc/PID/stat over the stream, once
//     the process has gone quiet again, divided by the moves;
//   - resident memory (VmRSS) once start-up has settled, and after the stream;
//   - the time from its start to its window's mapping, seen as a MapNotify
//     on the root window.
// Several runs; it prints each run, then the medians, and the ratios
// orvane/floor last. A third program, the floor with one Japanese caption,
// is measured in the same runs when given: what text alone costs a window,
// and Orvane against that.
//
// With --scale S the programs are expected to show their windows at S
// device pixels a pixel (whole_process.sh gives them all the same
// QT_SCALE_FACTOR): a window of another size fails the run, and the stream
// goes through the same points of the window, in device pixels.
//
//   orvane-whole-process [--runs N] [--cpu C] [--perf-record FILE] [--scale S] ORVANE FLOOR [CAPTIONED]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMoves = 500;
constexpr auto kMoveInterval = std::chrono::milliseconds(10);
// Vertex A of the default triangle, in pixels of the drawing area, whose
// inner top-left corner lies at (10, 50) of the client area; the drag goes
// once round a circle of this radius that starts and ends there.
constexpr int kVertexAX = 10 + 450, kVertexAY = 50 + 200;
constexpr double kCircleRadius = 100;
// A process has settled when its CPU time has not grown for this long.
constexpr auto kQuiet = std::chrono::milliseconds(500);
constexpr auto kLongestWait = std::chrono::seconds(20);

struct Figures {
    double cpuPerMoveMs = 0;
    double idleRssMiB = 0;
    double rssAfterMiB = 0;
    double startMs = 0;
};

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "orvane-whole-process: %s\n", why.c_str());
    std::exit(1);
}

// utime + stime of every thread, in clock ticks.
long long CpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The command name, in parentheses, may hold blanks: count from after it.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

double RssMiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

bool Running(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

// Waits until the process's CPU time stops growing.
void Settle(pid_t pid)
{
    const auto deadline = Clock::now() + kLongestWait;
    long long last = CpuTicks(pid);
    auto quietSince = Clock::now();
    while (Clock::now() - quietSince < kQuiet) {
        if (Clock::now() > deadline) Fail("the program did not go quiet");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const long long now = CpuTicks(pid);
        if (now != last) {
            last = now;
            quietSince = Clock::now();
        }
    }
}

pid_t Start(const std::string& program, std::optional<int> cpu)
{
    const pid_t pid = fork();
    if (pid < 0) Fail("cannot fork");
    if (pid == 0) {
        if (cpu) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(*cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The first top-level window mapped after the start.
Window WaitForMap(Display* display, pid_t pid)
{
    const auto deadline = Clock::now() + kLongestWait;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
        }
        if (!Running(pid)) Fail("the program ended before its window was mapped");
        poll(&fd, 1, 10);
    }
    Fail("no window was mapped");
}

// The positions of the stream: once round the circle from A, whole pixels,
// no two in a row the same (a move to where the pointer is sends nothing).
std::vector<std::pair<int, int>> CirclePath()
{
    std::vector<std::pair<int, int>> path;
    for (int i = 1; i <= kMoves; ++i) {
        const double t = 2 * M_PI * i / kMoves;
        const std::pair<int, int> p{kVertexAX + int(std::lround(kCircleRadius * std::sin(t))),
                                    kVertexAY + int(std::lround(kCircleRadius * (1 - std::cos(t))))};
        if (!path.empty() && p == path.back()) Fail("the path repeats a position");
        path.push_back(p);
    }
    return path;
}

// A window's pixel, in device pixels from its top-left corner.
int Device(int pixel, double scale)
{
    return int(std::lround(pixel * scale));
}

void Stream(Display* display, int left, int top, double scale)
{
    XTestFakeMotionEvent(display, -1, left + Device(kVertexAX, scale), top + Device(kVertexAY, scale), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    auto next = Clock::now();
    for (const auto& [x, y] : CirclePath()) {
        next += kMoveInterval;
        std::this_thread::sleep_until(next);
        XTestFakeMotionEvent(display, -1, left + Device(x, scale), top + Device(y, scale), CurrentTime);
        XFlush(display);
    }
    std::this_thread::sleep_until(next + kMoveInterval);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

pid_t StartRecording(const std::string& file, pid_t pid)
{
    const pid_t perf = fork();
    if (perf == 0) {
        const std::string target = std::to_string(pid);
        execlp("perf", "perf", "record", "-q", "-e", "cpu-clock", "-F", "5000", "--call-graph", "dwarf,32768", "-p", target.c_str(), "-o",
               file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return perf;
}

Figures Measure(Display* display, const std::string& program, std::optional<int> cpu, const std::string& record,
                double scale)
{
    XSync(display, True);
    const auto started = Clock::now();
    const pid_t pid = Start(program, cpu);
    const Window window = WaitForMap(display, pid);
    const auto mapped = Clock::now();

    Window child;
    int left = 0, top = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    // The toolkit rounds the window's size at the scale either way.
    auto near = [scale](int device, int pixels) { return std::abs(device - pixels * scale) < 1; };
    if (!near(attributes.width, 1024) || !near(attributes.height, 687))
        Fail(program + ": a window of " + std::to_string(attributes.width) + " x " + std::to_string(attributes.height));

    Settle(pid);
    Figures f;
    f.startMs = std::chrono::duration<double, std::milli>(mapped - started).count();
    f.idleRssMiB = RssMiB(pid);
    const pid_t perf = record.empty() ? 0 : StartRecording(record, pid);
    const long long before = CpuTicks(pid);
    Stream(display, left, top, scale);
    Settle(pid);
    const long long after = CpuTicks(pid);
    if (perf > 0) {
        kill(perf, SIGINT);
        waitpid(perf, nullptr, 0);
    }
    f.cpuPerMoveMs = double(after - before) * 1000.0 / double(sysconf(_SC_CLK_TCK)) / kMoves;
    f.rssAfterMiB = RssMiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return f;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Figures Medians(const std::vector<Figures>& runs)
{
    auto of = [&](double Figures::*field) {
        std::vector<double> values;
        for (const Figures& f : runs) values.push_back(f.*field);
        return Median(values);
    };
    return {of(&Figures::cpuPerMoveMs), of(&Figures::idleRssMiB), of(&Figures::rssAfterMiB), of(&Figures::startMs)};
}

void Print(const char* name, const Figures& f)
{
    std::printf("%-8s cpu_per_move = %.3f ms  idle_rss = %.1f MiB  rss_after = %.1f MiB  to_mapped = %.1f ms\n", name,
                f.cpuPerMoveMs, f.idleRssMiB, f.rssAfterMiB, f.startMs);
}

void PrintRatios(const char* name, const Figures& f, const Figures& to)
{
    std::printf("%s: cpu_per_move = %.2f  idle_rss = %.2f  to_mapped = %.2f\n", name, f.cpuPerMoveMs / to.cpuPerMoveMs,
                f.idleRssMiB / to.idleRssMiB, f.startMs / to.startMs);
}

}  // namespace

int main(int argc, char* argv[])
{
    int runs = 5;
    std::optional<int> cpu;
    std::string record;
    double scale = 1;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--cpu" && i + 1 < argc) cpu = std::atoi(argv[++i]);
        else if (arg == "--perf-record" && i + 1 < argc) record = argv[++i];
        else if (arg == "--scale" && i + 1 < argc) scale = std::atof(argv[++i]);
        else programs.push_back(arg);
    }
    if (programs.size() != 2 && programs.size() != 3)
        Fail("usage: orvane-whole-process [--runs N] [--cpu C] [--perf-record FILE] [--scale S] ORVANE FLOOR [CAPTIONED]");
    if (scale <= 0) Fail("the scale must be above 0");
    const bool captioned = programs.size() == 3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) Fail("no X server at DISPLAY");
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    std::vector<Figures> orvane, floor, caption;
    for (int run = 1; run <= runs; ++run) {
        orvane.push_back(Measure(display, programs[0], cpu, run == 1 ? record : std::string(), scale));
        floor.push_back(Measure(display, programs[1], cpu, std::string(), scale));
        if (captioned) caption.push_back(Measure(display, programs[2], cpu, std::string(), scale));
        std::printf("run %d\n", run);
        Print("orvane", orvane.back());
        Print("floor", floor.back());
        if (captioned) Print("caption", caption.back());
        std::fflush(stdout);
    }
    const Figures o = Medians(orvane), b = Medians(floor);
    std::printf("medians of %d runs, %d moves %lld ms apart, at a scale of %g\n", runs, kMoves,
                static_cast<long long>(kMoveInterval.count()), scale);
    Print("orvane", o);
    Print("floor", b);
    if (captioned) {
        const Figures c = Medians(caption);
        Print("caption", c);
        PrintRatios("caption/floor", c, b);
        PrintRatios("orvane/caption", o, c);
    }
    PrintRatios("orvane/floor", o, b);
    XCloseDisplay(display);
    return 0;
}
