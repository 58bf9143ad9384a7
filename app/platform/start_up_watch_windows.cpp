#include "app/platform/start_up_watch.h"

#include <windows.h>

#include <iterator>

// The toolkit tells a platform plug-in that it cannot load in a message box
// of its own, in English, before it gives up; so the plug-in is loaded here
// first. Loaded, it stays: the toolkit loads it again at once.
ForeseenFailure ForeseeStartUpFailure()
{
    wchar_t path[MAX_PATH + 32];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return ForeseenFailure::None;
    wchar_t* folderEnd = path + length;
    while (folderEnd > path && folderEnd[-1] != L'\\') --folderEnd;
    lstrcpyW(folderEnd, L"platforms\\qwindows.dll");
    if (LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) return ForeseenFailure::None;
    const DWORD error = GetLastError();
    const bool noMemory = error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY || error == ERROR_COMMITMENT_LIMIT;
    return noMemory ? ForeseenFailure::NoMemory : ForeseenFailure::FilesMissing;
}

// A Windows program has no console: the words come in a message box, which
// needs nothing of the toolkit and no memory but the system's own.
void ShowStartUpFailure(const char* message)
{
    wchar_t text[1024];
    const int length = MultiByteToWideChar(CP_UTF8, 0, message, -1, text, int(std::size(text)));
    if (length <= 0) return;
    // The closing line break would show as an empty line.
    if (length >= 2 && text[length - 2] == L'\n') text[length - 2] = L'\0';
    MessageBoxW(nullptr, text, L"Orvane", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// Windows has no alarm signal to end a start that stops dead.
void WatchStartUpTime(unsigned, void (*)(int)) {}
void EndStartUpTimeWatch() {}
