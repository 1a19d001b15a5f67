// Ends the user's session for one program as Windows does, with its settings file held by a
// virus scanner meanwhile: "session_end.exe FILE TITLE [DESKTOP]", where DESKTOP names the desktop
// the window is on, where that is not this program's own (Wine's virtual desktops).
// - Holds FILE open as a scanner does (reading, letting others read and write), says "holding",
//   and waits for a line on its input: "let go" closes the file first, anything else keeps it.
// - Asks the window titled TITLE whether the session may end (WM_QUERYENDSESSION, as for logging
//   off) and says "answer N", or "no answer" where none came within 10 seconds.
// - At once, says "file" and the file's bytes in hex, and "windows N": how many windows of the
//   window's program show.
// - Tells the window that the session ends (WM_ENDSESSION) and says "ended".
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

std::wstring wide(const char *text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring result(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), size);
    result.resize(size_t(size - 1));
    return result;
}

void say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string hex(const std::wstring &file)
{
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return "none";
    std::string result;
    unsigned char bytes[256];
    DWORD read = 0;
    while (ReadFile(handle, bytes, sizeof(bytes), &read, nullptr) && read > 0) {
        for (DWORD i = 0; i < read; ++i) {
            char pair[3];
            std::snprintf(pair, sizeof(pair), "%02x", bytes[i]);
            result += pair;
        }
    }
    CloseHandle(handle);
    return result;
}

struct Count
{
    DWORD process;
    int windows;
};

BOOL CALLBACK countShown(HWND window, LPARAM counting)
{
    auto *count = reinterpret_cast<Count *>(counting);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == count->process && IsWindowVisible(window))
        ++count->windows;
    return TRUE;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: session_end.exe FILE TITLE [DESKTOP]\n");
        return 2;
    }
    if (argc == 4) {
        const HDESK desktop = OpenDesktopW(wide(argv[3]).c_str(), 0, FALSE, GENERIC_ALL);
        if (!desktop || !SetThreadDesktop(desktop)) {
            std::fprintf(
                stderr, "cannot reach the desktop %s: error %lu\n", argv[3], GetLastError());
            return 1;
        }
    }
    const std::wstring file = wide(argv[1]);
    const std::wstring title = wide(argv[2]);
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot hold the file: error %lu\n", GetLastError());
        return 1;
    }
    say("holding");
    char line[64] = {};
    if (!std::fgets(line, sizeof(line), stdin))
        return 1;
    if (std::string(line).rfind("let go", 0) == 0)
        CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));

    const HWND window = FindWindowW(nullptr, title.c_str());
    if (!window) {
        std::fprintf(stderr, "no window titled %s\n", argv[2]);
        return 1;
    }
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(
            window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer))
        say("answer " + std::to_string(answer));
    else
        say("no answer");
    say("file " + hex(file));
    Count count {0, 0};
    GetWindowThreadProcessId(window, &count.process);
    EnumWindows(countShown, reinterpret_cast<LPARAM>(&count));
    say("windows " + std::to_string(count.windows));

    SendMessageTimeoutW(
        window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer);
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    say("ended");
    return 0;
}
