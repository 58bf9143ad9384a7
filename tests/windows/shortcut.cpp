// Prints what a shortcut (.lnk) starts, as Windows reads it, one line each
// in UTF-8: the program, its arguments, the folder it starts in and its
// icon. Status 1 if the shortcut cannot be read.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>

namespace {

void Print(const char* what, const wchar_t* text)
{
    char utf8[3 * MAX_PATH + 1];
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, int(sizeof utf8), nullptr, nullptr);
    std::printf("%s=%s\n", what, bytes > 0 ? utf8 : "");
}

}  // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 2) return 2;
    if (FAILED(CoInitialize(nullptr))) return 1;
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    int status = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))
        && SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))
        && SUCCEEDED(file->Load(argv[1], STGM_READ))) {
        wchar_t text[MAX_PATH] = L"";
        int icon = 0;
        link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
        Print("program", text);
        link->GetArguments(text, MAX_PATH);
        Print("arguments", text);
        link->GetWorkingDirectory(text, MAX_PATH);
        Print("folder", text);
        link->GetIconLocation(text, MAX_PATH, &icon);
        Print("icon", text);
        std::printf("icon index=%d\n", icon);
        status = 0;
    }
    if (file) file->Release();
    if (link) link->Release();
    CoUninitialize();
    return status;
}
