#include "TStrings.h"

#include "runtime/Application.h"
#include "runtime/Exceptions.h"
#include "runtime/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

namespace {

// A file's name as the system writes paths, in an error box: with backslashes on Windows.
QString shownPath(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// The settings file the program writes is 18 bytes long; a file far larger than any text file of
// lines is not a settings file, and reading it whole could take all the memory there is.
constexpr qint64 largestReadableFile = 1 << 20;

// A replace the system refuses for a moment is tried this often in all, at this interval: for
// about two seconds.
constexpr int saveTries = 20;
constexpr auto saveRetryInterval = std::chrono::milliseconds(100);

TStrings::SaveFault &saveFault()
{
    static TStrings::SaveFault fault;
    return fault;
}

void reached(TSaveStep step)
{
    if (saveFault())
        saveFault()(step);
}

EFCreateError cannotCreate(const QString &fileName)
{
    return EFCreateError(QStringLiteral("Cannot create file %1").arg(shownPath(fileName)));
}

enum class Attempt { Saved, Refused, Failed };

// One try at replacing the file with the bytes: refused where the file could not be opened or
// replaced, failed where it is no regular file or the bytes could not be written. A new file made
// beside it to replace it is removed again when the replace does not happen.
Attempt attemptSave(const QString &fileName, const QByteArray &bytes)
{
    // Nothing but a regular file is written or replaced (not a pipe, a device or a folder).
    const QFileInfo existing(fileName);
    if (existing.exists() && !existing.isFile())
        return Attempt::Failed;
    QSaveFile file(fileName);
    // Where no new file may be made beside it (a prepared, shared folder) but the file itself
    // may be written, it is written in place; elsewhere the save stays all-or-nothing.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return Attempt::Refused;
    reached(TSaveStep::Opened);
    if (file.write(bytes) != bytes.size())
        return Attempt::Failed;
    reached(TSaveStep::Written);
    if (!file.commit())
        return Attempt::Refused;
    reached(TSaveStep::Committed);
    return Attempt::Saved;
}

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

struct TStrings::PendingSave
{
    QString fileName;
    QByteArray bytes;
    std::function<void()> then;
    int triesLeft = 0;
    QTimer timer;
};

TStrings::TStrings() = default;

TStrings::~TStrings() = default;

void TStrings::SaveToFile(const QString &fileName, std::function<void()> then)
{
    if (!pending_) {
        pending_ = std::make_unique<PendingSave>();
        pending_->timer.setInterval(saveRetryInterval);
        QObject::connect(&pending_->timer, &QTimer::timeout,
            [this] { Application::dispatch([this] { trySave(); }); });
    }
    // a save still waiting is given up for this one
    QByteArray bytes;
    for (const QString &line : lines_)
        bytes += line.toLatin1() + "\r\n";
    pending_->fileName = fileName;
    pending_->bytes = bytes;
    pending_->then = std::move(then);
    pending_->triesLeft = saveTries;
    trySave();
}

bool TStrings::Saving() const
{
    return pending_ && pending_->timer.isActive();
}

void TStrings::trySave()
{
    // stopped while it tries, so that a try that throws ends the save
    PendingSave &save = *pending_;
    save.timer.stop();
    const Attempt attempt = attemptSave(save.fileName, save.bytes);
    if (attempt == Attempt::Refused && replaceRefusedForAMoment(save.fileName)) {
        reached(TSaveStep::Refused);
        if (--save.triesLeft > 0) {
            save.timer.start();
            return;
        }
    }
    const std::function<void()> then = std::exchange(save.then, {});
    if (attempt != Attempt::Saved)
        throw cannotCreate(save.fileName);
    if (then)
        then();
}

void TStrings::setSaveFault(SaveFault fault)
{
    saveFault() = std::move(fault);
}

void TStrings::changed()
{
    if (onChange_)
        onChange_();
}
