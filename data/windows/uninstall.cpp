// uninstall.exe, which the list of installed programs starts: runs the
// uninstaller that the installer wrote beside it (uninstaller.exe, made by
// NSIS) in place, with the same arguments, waits for it and ends with its
// exit code, so that a deployment tool that waits for this program waits
// until the work is done. The uninstaller cannot remove its own file while
// it runs, so this program removes it afterwards, then itself and the
// folder: a running program's file cannot be deleted but can be moved, out
// of the folder into the temporary folder, where Windows deletes it at the
// next start.
#include <windows.h>

#include <string>

namespace {

std::wstring FolderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

// The command line without the program's own name.
std::wstring Arguments()
{
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line)
        if (*line == L'"') quoted = !quoted;
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

DWORD RunAndWait(std::wstring command)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 2;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

// A program's file as soon as the program has let go of it.
bool Delete(const std::wstring& file)
{
    for (int tries = 0; tries < 50; ++tries) {
        if (DeleteFileW(file.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return true;
        Sleep(100);
    }
    return false;
}

void RemoveSelf(const std::wstring& self)
{
    wchar_t temporary[MAX_PATH], moved[MAX_PATH];
    if (GetTempPathW(MAX_PATH, temporary) && GetTempFileNameW(temporary, L"orv", 0, moved) && DeleteFileW(moved)
        && MoveFileExW(self.c_str(), moved, MOVEFILE_COPY_ALLOWED))
        MoveFileExW(moved, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    else
        MoveFileExW(self.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return 2;
    const std::wstring self = path, folder = FolderOf(self), uninstaller = folder + L"\\uninstaller.exe";
    // _?= runs the uninstaller in place; it must be the last argument.
    const DWORD status = RunAndWait(L"\"" + uninstaller + L"\" " + Arguments() + L" _?=" + folder);
    // The uninstaller leaves itself only when it has removed the program.
    if (status == 0 && Delete(uninstaller)) {
        RemoveSelf(self);
        RemoveDirectoryW(folder.c_str());
    }
    return int(status);
}
