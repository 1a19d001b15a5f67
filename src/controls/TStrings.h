#pragma once

#include "runtime/RetryingSave.h"

#include <QStringList>

#include <functional>

// An ordered list of text lines, numbered from 0, that can be loaded from and saved to an 8-bit
// text file.
class TStrings
{
public:
    TStrings() = default;
    TStrings(const TStrings &) = delete;
    TStrings &operator=(const TStrings &) = delete;

    int Count() const { return int(lines_.size()); }
    // "" when there is no line i
    QString Strings(int i) const;
    // does nothing when there is no line i
    void setStrings(int i, const QString &line);
    void Add(const QString &line);
    void Clear();
    const QStringList &List() const { return lines_; }

    // Each byte is one Latin-1 character; CR LF, a single CR and a single LF all end a line.
    // Throws EFOpenError when the file cannot be opened, is not a regular file or is larger than
    // 1 MiB.
    void LoadFromFile(const QString &fileName);
    // Writes every line followed by CR LF, then runs then, as RetryingSave saves: the file is
    // replaced whole or not at all, and a file held for a moment is waited for without blocking.
    void SaveToFile(const QString &fileName, std::function<void()> then = {});
    // Whether a save waits to be tried again.
    bool Saving() const { return save_.waiting(); }
    // Runs then once the save waiting now has ended, saved or reported; at once where none waits.
    void AfterSaving(std::function<void()> then) { save_.afterWaiting(std::move(then)); }
    // Makes the last try of a save still waiting now, as its end.
    void SaveLastNow() { save_.tryLastNow(); }

    void setOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    void changed();

    QStringList lines_;
    std::function<void()> onChange_;
    RetryingSave save_;
};
