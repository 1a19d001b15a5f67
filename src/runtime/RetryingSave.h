#pragma once

#include "FileReplace.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// Replaces a file whole with new bytes, or leaves it as it was. Where the system refuses the
// replace only for a moment (a file held open by a virus scanner, an indexer or a backup), the
// save is tried again, for about two seconds in all, while the event loop runs on. One save
// waits at a time: a newer one takes the place of one still waiting.
class RetryingSave
{
public:
    RetryingSave();
    ~RetryingSave();
    RetryingSave(const RetryingSave &) = delete;
    RetryingSave &operator=(const RetryingSave &) = delete;

    // Saves the bytes, then runs then, after what a save still waiting was to run. Throws
    // EFCreateError when the file cannot be written at once; when the last try fails, reports
    // EFCreateError through the error box.
    void start(const QString &fileName, const QByteArray &bytes, std::function<void()> then);
    // Whether a save waits to be tried again.
    bool waiting() const;
    // Runs then once the save waiting now has ended, saved or reported; at once where none waits.
    void afterWaiting(std::function<void()> then);
    // Makes the last try of a save still waiting now (the session ends, say), as its end.
    void tryLastNow();

    // Runs at each step of every try; a throw aborts that try there. Lets tests interrupt or
    // kill a save at a known point, or count its tries. An empty function removes it. Returns the
    // previous one.
    using Fault = std::function<void(SaveStep)>;
    static Fault setFault(Fault fault);

private:
    struct Pending;
    // One try of the save waiting; the next one is timed where it was refused for a moment.
    void tryOnce();
    // A later try of the save waiting, its failure reported; runs afterWaiting's wishes once it
    // has ended.
    void tryAgain();
    void ended();

    std::unique_ptr<Pending> pending_;
};
