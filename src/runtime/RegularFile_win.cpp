#include "RegularFile_win.h"
#include "RegularFile.h"

#include "ExtendedPath.h"
#include "HeldFile.h"
#include "ReplaceRefusal_win.h"

#include <windows.h>

namespace {

ReadTryHook &readTryHook()
{
    static ReadTryHook hook;
    return hook;
}

// Opens the file for reading while others may read it meanwhile, not write it. A file another
// program holds for a moment (a sync tool bringing another PC's copy, a backup) is waited for, as
// long as a save waits: the file is read before the window shows, so there is nothing to answer
// meanwhile, and a window that started without it would write its empty lines over it on leaving.
HANDLE openForReading(const QString &path)
{
    for (int attempt = 1;; ++attempt) {
        if (readTryHook())
            readTryHook()(attempt);
        const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()),
            GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        if (file != INVALID_HANDLE_VALUE || attempt == HeldFile::tries || !passesSoon(error))
            return file;
        Sleep(DWORD(HeldFile::retryInterval.count()));
    }
}

} // namespace

ReadTryHook setReadTryHook(ReadTryHook hook)
{
    return std::exchange(readTryHook(), std::move(hook));
}

std::optional<QByteArray> readRegularFile(const QString &fileName, qint64 limit)
{
    const HANDLE file = openForReading(extendedPath(fileName));
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto closed = [file](std::optional<QByteArray> bytes) {
        CloseHandle(file);
        return bytes;
    };
    BY_HANDLE_FILE_INFORMATION information {};
    LARGE_INTEGER size {};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information)
        || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !GetFileSizeEx(file, &size)
        || size.QuadPart > limit)
        return closed(std::nullopt);
    // as large as it was looked at and one byte more, to learn whether it grew since
    QByteArray bytes;
    while (bytes.size() <= limit) {
        const qint64 want = bytes.isEmpty() ? size.QuadPart + 1
                                            : qMin<qint64>(64 * 1024, limit + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + want);
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + before, DWORD(want), &read, nullptr))
            return closed(std::nullopt);
        bytes.resize(before + read);
        if (read == 0)
            break;
    }
    if (bytes.size() > limit)
        return closed(std::nullopt);
    return closed(bytes);
}
