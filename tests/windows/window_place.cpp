// Prints where the top-level window titled as the argument says lies, as
// Windows itself has it, in physical pixels: the window with its frame, its
// client area, its monitor and the monitor's work area (without the
// taskbar), each as "name left top width height"; then the DPI Windows
// gives the window and how aware of DPI its program is ("dpi 144",
// "awareness per-monitor"). Status 1 without such a window.
#define _WIN32_WINNT 0x0A00
#define WINVER 0x0A00
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void PrintRect(const char* name, const RECT& r)
{
    std::printf("%s %ld %ld %ld %ld\n", name, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

const char* AwarenessOf(HWND window)
{
    switch (GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(window))) {
    case DPI_AWARENESS_UNAWARE: return "unaware";
    case DPI_AWARENESS_SYSTEM_AWARE: return "system";
    case DPI_AWARENESS_PER_MONITOR_AWARE: return "per-monitor";
    default: return "invalid";
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) return 2;
    // Read in physical pixels, not scaled for a program that knows no DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    std::wstring title(MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, title.data(), int(title.size()));
    const HWND window = FindWindowW(nullptr, title.c_str());
    if (!window) return 1;
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    PrintRect("window", outer);
    PrintRect("client", client);
    PrintRect("monitor", monitor.rcMonitor);
    PrintRect("work", monitor.rcWork);
    std::printf("dpi %u\nawareness %s\n", GetDpiForWindow(window), AwarenessOf(window));
    return 0;
}
