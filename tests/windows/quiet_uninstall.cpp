// Runs the quiet uninstall command that the list of installed programs
// holds for the entry named as the argument, as a deployment tool does: the
// command line as it stands, then a wait for that one process, whose exit
// status becomes this program's. Status 100 without such an entry, 101 if
// the command cannot be started.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 2) return 2;
    const std::wstring key = std::wstring(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + argv[1];
    wchar_t command[4096];
    DWORD size = sizeof command;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"QuietUninstallString", RRF_RT_REG_SZ, nullptr, command, &size)
        != ERROR_SUCCESS)
        return 100;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return 101;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 101;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(status);
}
