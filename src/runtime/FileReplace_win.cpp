#include "FileReplace.h"

#include "ExtendedPath.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <windows.h>

namespace {

const wchar_t *wide(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

// A handle closed when it goes.
class Handle
{
public:
    explicit Handle(HANDLE handle)
        : handle_(handle)
    { }
    ~Handle() { close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    void close()
    {
        if (valid())
            CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    }

private:
    HANDLE handle_;
};

bool writeAll(HANDLE file, const QByteArray &bytes)
{
    DWORD written = 0;
    return WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr)
        && written == DWORD(bytes.size()) && FlushFileBuffers(file);
}

// Whether another program has the file open now, whatever sharing it allows: nobody who has it
// open for reading, writing or removing lets it be opened by one who shares nothing.
bool heldByAnother(const QString &path)
{
    for (const DWORD access : {DWORD(GENERIC_READ), DWORD(DELETE)}) {
        Handle probe(CreateFileW(
            wide(path), access, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (probe.valid())
            return false;
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
            return true;
        if (error != ERROR_ACCESS_DENIED)
            return false;
    }
    return false;
}

// What a refusal with this error means. "Access denied" is also what a holder that lets the file
// be removed causes, so it counts as passing only while another program holds the file.
Replaced refusal(const QString &path, DWORD error)
{
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return Replaced::HeldForNow;
    if (error != ERROR_ACCESS_DENIED)
        return Replaced::Refused;
    const DWORD attributes = GetFileAttributesW(wide(path));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return Replaced::Refused;
    return heldByAnother(path) ? Replaced::HeldForNow : Replaced::Refused;
}

Replaced writeInPlace(
    const QString &path, const QByteArray &bytes, const std::function<void(SaveStep)> &reached)
{
    Handle file(CreateFileW(wide(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return refusal(path, GetLastError());
    reached(SaveStep::Opened);
    if (!writeAll(file.get(), bytes) || !SetEndOfFile(file.get()))
        return Replaced::Refused;
    reached(SaveStep::Written);
    file.close();
    reached(SaveStep::Committed);
    return Replaced::Yes;
}

// A new file beside the one at path, made for this save alone; invalid where none could be made.
Handle newFileBeside(const QString &path, QString &name)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = path
            + QStringLiteral(".neu-%1").arg(
                QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        HANDLE file = CreateFileW(wide(name), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return Handle(file);
    }
    return Handle(INVALID_HANDLE_VALUE);
}

} // namespace

Replaced replaceFile(
    const QString &fileName, const QByteArray &bytes, const std::function<void(SaveStep)> &reached)
{
    const QString path = extendedPath(fileName);
    // a read-only file is never replaced, as Windows itself refuses to
    const DWORD attributes = GetFileAttributesW(wide(path));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return Replaced::Refused;
    QString newName;
    Handle file = newFileBeside(path, newName);
    if (!file.valid()) {
        if (GetLastError() == ERROR_ACCESS_DENIED)
            return writeInPlace(path, bytes, reached);
        return Replaced::Refused;
    }
    // the new file goes again unless it took the old one's place
    bool replaced = false;
    const auto removeNew = qScopeGuard([&] {
        file.close();
        if (!replaced)
            DeleteFileW(wide(newName));
    });
    reached(SaveStep::Opened);
    if (!writeAll(file.get(), bytes))
        return Replaced::Refused;
    reached(SaveStep::Written);
    file.close();
    if (!MoveFileExW(wide(newName), wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return refusal(path, GetLastError());
    replaced = true;
    reached(SaveStep::Committed);
    return Replaced::Yes;
}
