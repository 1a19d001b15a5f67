#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The bytes of a regular file of at most limit bytes, read while others are denied writing to
// it; none where it cannot be opened, is not a regular file (a folder, a pipe, a device) or holds
// more than limit bytes, also when it grew since it was looked at. Opening never waits for a
// writer, and nothing larger than the file, or the limit, is held in memory.
std::optional<QByteArray> readRegularFile(const QString &fileName, qint64 limit);
