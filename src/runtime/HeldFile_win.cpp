#include "HeldFile.h"

#include "ExtendedPath.h"

#include <windows.h>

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
