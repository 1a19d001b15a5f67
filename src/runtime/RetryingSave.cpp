#include "RetryingSave.h"

#include "Application.h"
#include "Exceptions.h"
#include "FileReplace.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <vector>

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

// One try: nothing but a regular file is written or replaced (not a pipe, a device or a folder).
Replaced attempt(const QString &fileName, const QByteArray &bytes)
{
    reached(SaveStep::Begun);
    const QFileInfo existing(fileName);
    if (existing.exists() && !existing.isFile())
        return Replaced::Refused;
    return replaceFile(fileName, bytes, reached);
}

} // namespace

struct RetryingSave::Pending
{
    QString fileName;
    QByteArray bytes;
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
        pending_->timer.setInterval(retryInterval);
        QObject::connect(&pending_->timer, &QTimer::timeout, [this] { tryAgain(); });
    }
    pending_->fileName = fileName;
    pending_->bytes = bytes;
    // what the save still waiting was to do next (close the window, say) is done after this one
    if (pending_->then && then)
        pending_->then = [earlier = std::move(pending_->then), later = std::move(then)] {
            earlier();
            later();
        };
    else if (then)
        pending_->then = std::move(then);
    pending_->triesLeft = tries;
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
    const Replaced result = attempt(save.fileName, save.bytes);
    if (result == Replaced::HeldForNow && --save.triesLeft > 0) {
        save.timer.start();
        return;
    }
    const std::function<void()> then = std::exchange(save.then, {});
    if (result != Replaced::Yes)
        throw cannotCreate(save.fileName);
    if (then)
        then();
}

void RetryingSave::setFault(Fault fault)
{
    ::fault() = std::move(fault);
}
