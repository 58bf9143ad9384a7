// Prints the texts of a file's version information as Explorer's details
// page and the Task Manager read them, one "Name=text" a line in UTF-8, in
// the file's first language. Status 1 if the file has none.
#include <windows.h>

#include <cstdio>
#include <vector>

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 2) return 2;
    const DWORD size = GetFileVersionInfoSizeW(argv[1], nullptr);
    if (size == 0) return 1;
    std::vector<char> info(size);
    if (!GetFileVersionInfoW(argv[1], 0, size, info.data())) return 1;
    struct Language {
        WORD language, codePage;
    }* languages = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&languages), &length)
        || length < sizeof(Language))
        return 1;
    for (const wchar_t* name : {L"ProductName", L"FileDescription", L"ProductVersion", L"FileVersion", L"CompanyName"}) {
        wchar_t path[128];
        swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", languages->language, languages->codePage, name);
        wchar_t* text = nullptr;
        UINT characters = 0;
        if (!VerQueryValueW(info.data(), path, reinterpret_cast<void**>(&text), &characters)) continue;
        char utf8[1024];
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, int(sizeof utf8), nullptr, nullptr);
        char key[64];
        WideCharToMultiByte(CP_UTF8, 0, name, -1, key, int(sizeof key), nullptr, nullptr);
        std::printf("%s=%s\n", key, bytes > 0 ? utf8 : "");
    }
    return 0;
}
