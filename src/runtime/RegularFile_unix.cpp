#include "RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QByteArray> readRegularFile(const QString &fileName, qint64 limit)
{
    // not blocking, so a named pipe without a writer is not waited on; it is then no regular file
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status
    { };
    QFile file;
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    // As large as it was looked at, and one byte more to learn whether it grew since; a file that
    // grew is read on no further than the limit.
    QByteArray bytes = file.read(status.st_size + 1);
    while (bytes.size() <= limit) {
        constexpr qint64 chunk = 64 * 1024;
        const QByteArray more = file.read(qMin(chunk, limit + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}
