#include "RegularFile.h"

#include "ExtendedPath.h"

#include <windows.h>

std::optional<QByteArray> readRegularFile(const QString &fileName, qint64 limit)
{
    // others may read the file meanwhile, not write it
    const QString path = extendedPath(fileName);
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
        FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
