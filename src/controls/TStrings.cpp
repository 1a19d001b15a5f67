#include "TStrings.h"

#include "runtime/Exceptions.h"
#include "runtime/RegularFile.h"

#include <QDir>

namespace {

// A file's name as the system writes paths, in an error box: with backslashes on Windows.
QString shownPath(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// The settings file the program writes is 18 bytes long; a file far larger than any text file of
// lines is not a settings file, and reading it whole could take all the memory there is.
constexpr qint64 largestReadableFile = 1 << 20;

QStringList splitLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(QString::fromLatin1(bytes.constData() + start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(QString::fromLatin1(bytes.constData() + start, bytes.size() - start));
    return lines;
}

} // namespace

QString TStrings::Strings(int i) const
{
    return i >= 0 && i < Count() ? lines_[i] : QString();
}

void TStrings::setStrings(int i, const QString &line)
{
    if (i < 0 || i >= Count())
        return;
    lines_[i] = line;
    changed();
}

void TStrings::Add(const QString &line)
{
    lines_.append(line);
    changed();
}

void TStrings::Clear()
{
    lines_.clear();
    changed();
}

void TStrings::LoadFromFile(const QString &fileName)
{
    // Only a regular file of bounded size is read: opening a named pipe must not wait for a
    // writer, a device such as /dev/zero would be read without end, and a huge (even sparse) file
    // would fill the memory. Anything else counts as unreadable.
    const std::optional<QByteArray> bytes = readRegularFile(fileName, largestReadableFile);
    if (!bytes)
        throw EFOpenError(QStringLiteral("Cannot open file %1").arg(shownPath(fileName)));
    lines_ = splitLines(*bytes);
    changed();
}

void TStrings::SaveToFile(const QString &fileName, std::function<void()> then)
{
    QByteArray bytes;
    for (const QString &line : lines_)
        bytes += line.toLatin1() + "\r\n";
    save_.start(fileName, bytes, std::move(then));
}

void TStrings::changed()
{
    if (onChange_)
        onChange_();
}
