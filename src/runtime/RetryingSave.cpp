#include "RetryingSave.h"

#include "Application.h"
#include "Exceptions.h"
#include "FileReplace.h"
#include "HeldFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <vector>

namespace {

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

// One try: nothing but a regular file is written or replaced (not a pipe, a device or a folder).
Replaced attempt(const QString &fileName, FileReplacement &replacement)
{
    reached(SaveStep::Begun);
    const QFileInfo existing(fileName);
    if (existing.exists() && !existing.isFile())
        return Replaced::Refused;
    return replacement.tryOnce(reached);
}

} // namespace

struct RetryingSave::Pending
{
    QString fileName;
    // the save's new file, made at its first try and kept across the others; gone with the save
    std::unique_ptr<FileReplacement> replacement;
    std::function<void()> then;
    std::vector<std::function<void()>> afterWaiting;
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
        pending_->timer.setInterval(HeldFile::retryInterval);
        QObject::connect(
            &pending_->timer, &QTimer::timeout, &pending_->timer, [this] { tryAgain(); });
    }
    pending_->fileName = fileName;
    // a save still waiting gives up its new file for this one's
    pending_->replacement.reset();
    pending_->replacement = std::make_unique<FileReplacement>(fileName, bytes);
    // what the save still waiting was to do next (close the window, say) is done after this one
    if (pending_->then && then)
        pending_->then = [earlier = std::move(pending_->then), later = std::move(then)] {
            earlier();
            later();
        };
    else if (then)
        pending_->then = std::move(then);
    pending_->triesLeft = HeldFile::tries;
    try {
        tryOnce();
    } catch (...) {
        // reported by the handler that saved; a close waiting for the save is asked again
        pending_->afterWaiting.clear();
        throw;
    }
    if (!waiting())
        ended();
}

void RetryingSave::afterWaiting(std::function<void()> then)
{
    if (waiting())
        pending_->afterWaiting.push_back(std::move(then));
    else
        then();
}

void RetryingSave::tryLastNow()
{
    if (!waiting())
        return;
    pending_->triesLeft = 1;
    tryAgain();
}

void RetryingSave::tryAgain()
{
    Application::dispatch([this] { tryOnce(); });
    if (!waiting())
        ended();
}

void RetryingSave::ended()
{
    for (const std::function<void()> &wish : std::exchange(pending_->afterWaiting, {}))
        wish();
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
    Replaced result = Replaced::Refused;
    try {
        result = attempt(save.fileName, *save.replacement);
    } catch (...) {
        // an aborted try ends the save, and its new file goes
        save.replacement.reset();
        throw;
    }
    if (result == Replaced::HeldForNow && --save.triesLeft > 0) {
        save.timer.start();
        return;
    }
    save.replacement.reset();
    const std::function<void()> then = std::exchange(save.then, {});
    if (result != Replaced::Yes)
        throw cannotCreate(save.fileName);
    if (then)
        then();
}

RetryingSave::Fault RetryingSave::setFault(Fault fault)
{
    return std::exchange(::fault(), std::move(fault));
}
