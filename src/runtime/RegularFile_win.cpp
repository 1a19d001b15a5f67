#include "RegularFile.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace {

// The file's path in the form Windows opens at any length (\\?\), as Qt's own file access does:
// a working folder deeper than 260 characters is no obstacle, whatever the system allows.
QString extendedPath(const QString &fileName)
{
    const QString path
        = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()));
    if (path.startsWith(QLatin1String("\\\\")))
        return path.startsWith(QLatin1String("\\\\?\\"))
            ? path
            : QLatin1String("\\\\?\\UNC\\") + path.mid(2);
    return QLatin1String("\\\\?\\") + path;
}

} // namespace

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

bool replaceRefusedForAMoment(const QString &fileName)
{
    // a folder stays, however long it is tried
    const QString path = extendedPath(fileName);
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t *>(path.utf16()));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // asked as the replace asks: for the right to remove the file, sharing everything
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), DELETE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        // let go of since the replace was refused
        CloseHandle(file);
        return true;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
        || error == ERROR_ACCESS_DENIED;
}
