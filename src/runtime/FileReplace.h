#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// The steps of one try at a save, where a fault can be made to strike (tests).
enum class SaveStep { Begun, Opened, Written, Committed };

enum class Replaced {
    Yes,
    // another program holds the file for now
    HeldForNow,
    // no try can pass: no regular file, no right to write it, no room, a failed write
    Refused,
};

// One save's replacement of a regular file, whole with the bytes, or none. The bytes go into a new
// file beside it, made once for the save and kept open across its tries, which then takes the
// file's place; where the save ends without that, the new file is removed again. Where the folder
// lets no new file be made but the file itself may be written (a folder prepared by a teacher),
// the bytes are written in place. New files left beside it by a save that never ended (the power
// failed) are removed when the new one is made.
class FileReplacement
{
public:
    FileReplacement(const QString &fileName, const QByteArray &bytes);
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // One try. reached is told each step after Begun; a throw from it aborts the try there.
    Replaced tryOnce(const std::function<void(SaveStep)> &reached);

private:
    struct Files;
    std::unique_ptr<Files> files_;
};
