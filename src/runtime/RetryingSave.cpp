#include "RetryingSave.h"

#include "Application.h"
#include "Exceptions.h"
#include "HeldFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

namespace {

// A replace the system refuses for a moment is tried this often in all, at this interval: for
// about two seconds.
constexpr int tries = 20;
constexpr auto retryInterval = std::chrono::milliseconds(100);

RetryingSave::Fault &fault()
{
    static RetryingSave::Fault fault;
    return fault;
}

void reached(SaveStep step)
{
    if (fault())
        fault()(step);
}

EFCreateError cannotCreate(const QString &fileName)
{
    // the file's name as the system writes paths: with backslashes on Windows
    return EFCreateError(
        QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(fileName)));
}

enum class Attempt { Saved, Refused, Failed };

// One try at replacing the file with the bytes: refused where the file could not be opened or
// replaced, failed where it is no regular file or the bytes could not be written. A new file made
// beside it to replace it is removed again when the replace does not happen.
Attempt attempt(const QString &fileName, const QByteArray &bytes)
{
    reached(SaveStep::Begun);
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
    reached(SaveStep::Opened);
    if (file.write(bytes) != bytes.size())
        return Attempt::Failed;
    reached(SaveStep::Written);
    if (!file.commit())
        return Attempt::Refused;
    reached(SaveStep::Committed);
    return Attempt::Saved;
}

} // namespace

struct RetryingSave::Pending
{
    QString fileName;
    QByteArray bytes;
    std::function<void()> then;
    int triesLeft = 0;
    QTimer timer;
};

RetryingSave::RetryingSave() = default;

RetryingSave::~RetryingSave() = default;

void RetryingSave::start(
    const QString &fileName, const QByteArray &bytes, std::function<void()> then)
{
    if (!pending_) {
        pending_ = std::make_unique<Pending>();
        pending_->timer.setInterval(retryInterval);
        QObject::connect(&pending_->timer, &QTimer::timeout,
            [this] { Application::dispatch([this] { tryOnce(); }); });
    }
    pending_->fileName = fileName;
    pending_->bytes = bytes;
    pending_->then = std::move(then);
    pending_->triesLeft = tries;
    tryOnce();
}

bool RetryingSave::waiting() const
{
    return pending_ && pending_->timer.isActive();
}

void RetryingSave::tryOnce()
{
    // stopped while it tries, so that a try that throws ends the save
    Pending &save = *pending_;
    save.timer.stop();
    const Attempt result = attempt(save.fileName, save.bytes);
    if (result == Attempt::Refused && replaceRefusedForAMoment(save.fileName)
        && --save.triesLeft > 0) {
        save.timer.start();
        return;
    }
    const std::function<void()> then = std::exchange(save.then, {});
    if (result != Attempt::Saved)
        throw cannotCreate(save.fileName);
    if (then)
        then();
}

void RetryingSave::setFault(Fault fault)
{
    ::fault() = std::move(fault);
}
