#pragma once

#include <QStringList>

#include <functional>
#include <memory>

// The steps of a save, where a fault can be made to strike (tests); Refused: a try the system
// refused for a moment.
enum class TSaveStep { Opened, Written, Committed, Refused };

// An ordered list of text lines, numbered from 0, that can be loaded from and saved to an 8-bit
// text file.
class TStrings
{
public:
    TStrings();
    ~TStrings();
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
    // Writes every line followed by CR LF, then runs then. The file is replaced whole or not at
    // all. Where the system refuses the replace for a moment (a file held open by a virus scanner,
    // an indexer or a backup), it is tried again, for about two seconds in all, while the event
    // loop runs on; a save still waiting is given up for a newer one. Throws EFCreateError when
    // the file cannot be written at once; when the last try fails, reports EFCreateError through
    // the error box.
    void SaveToFile(const QString &fileName, std::function<void()> then = {});
    // Whether a save waits to be tried again.
    bool Saving() const;

    void setOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

    // Runs after each step of a save; a throw aborts the save there. Lets tests interrupt or kill
    // a save at a known point. An empty function removes it.
    using SaveFault = std::function<void(TSaveStep)>;
    static void setSaveFault(SaveFault fault);

private:
    struct PendingSave;
    void changed();
    // One try of the save waiting; the next one is timed where it was refused for a moment.
    void trySave();

    QStringList lines_;
    std::function<void()> onChange_;
    std::unique_ptr<PendingSave> pending_;
};
