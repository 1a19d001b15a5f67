#include "FileReplace.h"

#include "ExtendedPath.h"
#include "ReplaceRefusal_win.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <vector>

namespace {

const wchar_t *wide(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

// A handle closed when it goes.
class Handle
{
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE)
        : handle_(handle)
    { }
    ~Handle() { close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    Handle(Handle &&other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE))
    { }
    Handle &operator=(Handle &&other) noexcept
    {
        close();
        handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        return *this;
    }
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

bool readOnly(const QString &path)
{
    const DWORD attributes = GetFileAttributesW(wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// The answer to opening the file for writing and removal while sharing everything: whether the
// user may replace it, and whether a holder keeps others from writing or removing it.
DWORD lookForReplacing(const QString &path)
{
    const Handle look(CreateFileW(wide(path), FILE_WRITE_DATA | DELETE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    return look.valid() ? ERROR_SUCCESS : GetLastError();
}

Replaced refused(const QString &path, DWORD error)
{
    if (error != ERROR_ACCESS_DENIED)
        return refusalMeaning(error, false, ERROR_SUCCESS);
    return refusalMeaning(error, readOnly(path), lookForReplacing(path));
}

bool writeAll(HANDLE file, const QByteArray &bytes)
{
    DWORD written = 0;
    return WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr)
        && written == DWORD(bytes.size()) && FlushFileBuffers(file);
}

// Where the folder takes no new file: the file's own bytes replaced, others let read meanwhile.
// Nothing but a writer holds such a file against it, so any other refusal lasts.
Replaced writeInPlace(
    const QString &path, const QByteArray &bytes, const std::function<void(SaveStep)> &reached)
{
    const Handle file(CreateFileW(wide(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return passesSoon(GetLastError()) ? Replaced::HeldForNow : Replaced::Refused;
    reached(SaveStep::Opened);
    if (!writeAll(file.get(), bytes) || !SetEndOfFile(file.get()))
        return Replaced::Refused;
    reached(SaveStep::Written);
    reached(SaveStep::Committed);
    return Replaced::Yes;
}

QString newFilePrefix(const QString &path)
{
    return path + QStringLiteral(".neu-");
}

// Removes the new files that saves which never ended left beside the file; one that another
// program holds, or a save of another Kwirlo still writes, stays.
void removeLeftovers(const QString &path)
{
    const QString prefix = newFilePrefix(path);
    const QString folder = path.left(path.lastIndexOf(u'\\') + 1);
    static const QRegularExpression ours(QStringLiteral("\\.neu-[0-9a-f]{8}$"));
    WIN32_FIND_DATAW found {};
    const HANDLE search = FindFirstFileExW(
        wide(prefix + u'*'), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::vector<QString> names;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && ours.match(name).hasMatch())
            names.push_back(folder + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const QString &name : names)
        DeleteFileW(wide(name));
}

// A new file beside the one at path, made for this save alone and opened for nobody else: no
// scanner or sync tool can open it until it has taken the file's place or is gone. Invalid where
// none could be made.
Handle newFileBeside(const QString &path)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = newFilePrefix(path)
            + QStringLiteral("%1").arg(
                QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        Handle file(CreateFileW(wide(name), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid() || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return Handle();
}

// Renames the open file over the one at target, through its handle. POSIX semantics first, which
// also replace a target that others hold while letting it be removed; the plain rename where the
// volume knows them not (FAT, exFAT, network shares) or Windows is older.
bool renameOver(HANDLE file, const QString &target)
{
    // FileRenameInfoEx, which MinGW's headers do not name yet
    constexpr auto renameInfoEx = FILE_INFO_BY_HANDLE_CLASS(22);
    const DWORD nameBytes = DWORD(target.size() * sizeof(wchar_t));
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    rename->FileNameLength = nameBytes;
    memcpy(rename->FileName, target.utf16(), nameBytes);
    rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    if (SetFileInformationByHandle(file, renameInfoEx, rename, DWORD(buffer.size())))
        return true;
    const DWORD error = GetLastError();
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED
        && error != ERROR_INVALID_FUNCTION)
        return false;
    rename->Flags = 0;
    rename->ReplaceIfExists = TRUE;
    return SetFileInformationByHandle(file, FileRenameInfo, rename, DWORD(buffer.size()));
}

} // namespace

struct FileReplacement::Files
{
    QString path;
    QByteArray bytes;
    // the new file, once made; it holds the bytes once written
    Handle newFile;
    bool written = false;
    bool replaced = false;
};

FileReplacement::FileReplacement(const QString &fileName, const QByteArray &bytes)
    : files_(new Files {extendedPath(fileName), bytes, Handle(), false, false})
{ }

FileReplacement::~FileReplacement()
{
    if (!files_->newFile.valid() || files_->replaced)
        return;
    // removed through its own handle before it is closed, so that nobody can keep it there; its
    // name goes at once where the volume knows POSIX semantics, else with the last handle to it
    // (FileDispositionInfoEx and its flags, which MinGW's headers do not name yet)
    constexpr auto dispositionInfoEx = FILE_INFO_BY_HANDLE_CLASS(21);
    ULONG deletePosix = 0x1 | 0x2;
    const HANDLE file = files_->newFile.get();
    if (!SetFileInformationByHandle(file, dispositionInfoEx, &deletePosix, sizeof(deletePosix))) {
        FILE_DISPOSITION_INFO remove {TRUE};
        SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof(remove));
    }
}

Replaced FileReplacement::tryOnce(const std::function<void(SaveStep)> &reached)
{
    Files &files = *files_;
    // a read-only file is never replaced, as Windows itself refuses to
    if (readOnly(files.path))
        return Replaced::Refused;
    if (!files.written) {
        if (!files.newFile.valid()) {
            removeLeftovers(files.path);
            files.newFile = newFileBeside(files.path);
        }
        if (!files.newFile.valid()) {
            if (GetLastError() == ERROR_ACCESS_DENIED)
                return writeInPlace(files.path, files.bytes, reached);
            return Replaced::Refused;
        }
        reached(SaveStep::Opened);
        if (!writeAll(files.newFile.get(), files.bytes))
            return Replaced::Refused;
        files.written = true;
        reached(SaveStep::Written);
    }
    if (!renameOver(files.newFile.get(), files.path))
        return refused(files.path, GetLastError());
    files.replaced = true;
    reached(SaveStep::Committed);
    return Replaced::Yes;
}
