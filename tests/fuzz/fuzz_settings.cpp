// Any bytes as a settings file: the loaded lines are the ones an independent split finds; load,
// save and load again give the same lines, and saving those lines gives the same bytes again.
// Never crashes.
#include "controls/TStrings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// The lines a file holds, found another way than the loader finds them: every line end made one
// LF, then cut there; a line end at the very end closes the last line and opens none.
QStringList referenceLines(QByteArray text)
{
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QStringList lines;
    for (const QByteArray &line : text.split('\n'))
        lines << QString::fromLatin1(line);
    if (text.isEmpty() || text.endsWith('\n'))
        lines.removeLast();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.ok"));
    const QString first = dir.filePath(QStringLiteral("first.ok"));
    const QString second = dir.filePath(QStringLiteral("second.ok"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    TStrings lines;
    lines.LoadFromFile(input);
    if (lines.List()
        != referenceLines(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        std::abort();
    for (const QString &line : lines.List()) {
        if (line.contains(u'\r') || line.contains(u'\n'))
            std::abort();
    }
    lines.SaveToFile(first);

    TStrings again;
    again.LoadFromFile(first);
    if (again.List() != lines.List())
        std::abort();
    again.SaveToFile(second);
    const QByteArray saved = readAll(first);
    if (saved != readAll(second))
        std::abort();

    // what was saved is the input with every line end made CR LF
    QByteArray expected;
    for (const QString &line : lines.List())
        expected += line.toLatin1() + "\r\n";
    if (saved != expected)
        std::abort();
    return 0;
}
