// Prints the texts of the top-level window titled as the argument says and
// of its controls, one a line, in UTF-8: what a message box of another
// program says, read as a screen reader reads it. Status 1 without such a
// window.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void PrintText(HWND window)
{
    wchar_t text[4096];
    // Asked by message, which the system carries over to the other program.
    const LRESULT length = SendMessageW(window, WM_GETTEXT, WPARAM(std::size(text)), LPARAM(text));
    if (length <= 0) return;
    char utf8[3 * std::size(text)];
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, int(length), utf8, int(sizeof utf8), nullptr, nullptr);
    std::fwrite(utf8, 1, size_t(bytes), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) return 2;
    std::wstring title(MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, title.data(), int(title.size()));
    const HWND window = FindWindowW(nullptr, title.c_str());
    if (!window) return 1;
    PrintText(window);
    EnumChildWindows(window, [](HWND child, LPARAM) -> BOOL {
        PrintText(child);
        return TRUE;
    }, 0);
    return 0;
}
