#pragma once

#include "RetryingSave.h"

#include <QByteArray>
#include <QString>

#include <functional>

enum class Replaced {
    Yes,
    // another program holds the file, or the new one beside it, for now
    HeldForNow,
    // no try can pass: no regular file, no right to write it, no room, a failed write
    Refused,
};

// One try at replacing a regular file, or none, whole with the bytes, through a new file beside
// it. Where the folder lets no new file be made but the file itself may be written (a folder
// prepared by a teacher), the bytes are written in place. A new file made beside it is removed
// again when the replace does not happen. reached is told each step after Begun; a throw from it
// aborts the try there.
Replaced replaceFile(
    const QString &fileName, const QByteArray &bytes, const std::function<void(SaveStep)> &reached);
