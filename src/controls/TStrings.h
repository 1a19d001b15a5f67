#pragma once

#include <QStringList>
#include <functional>

// The steps of a save, where a fault can be made to strike (tests).
enum class TSaveStep { Opened, Written, Committed };

// An ordered list of text lines, numbered from 0, that can be loaded from and saved to an 8-bit
// text file.
class TStrings
{
public:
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
    // Writes every line followed by CR LF. The file is replaced whole or not at all; throws
    // EFCreateError when it cannot be written.
    void SaveToFile(const QString &fileName) const;

    void setOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

    // Runs after each step of a save; a throw aborts the save there. Lets tests interrupt or kill
    // a save at a known point. An empty function removes it.
    using SaveFault = std::function<void(TSaveStep)>;
    static void setSaveFault(SaveFault fault);

private:
    void changed();

    QStringList lines_;
    std::function<void()> onChange_;
};
