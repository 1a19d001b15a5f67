#include "FileReplace.h"

#include <QSaveFile>

Replaced replaceFile(
    const QString &fileName, const QByteArray &bytes, const std::function<void(SaveStep)> &reached)
{
    QSaveFile file(fileName);
    // where the folder refuses a new file, Qt writes the file in place
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return Replaced::Refused;
    reached(SaveStep::Opened);
    if (file.write(bytes) != bytes.size())
        return Replaced::Refused;
    reached(SaveStep::Written);
    // renaming over a file never waits for those who hold it open
    if (!file.commit())
        return Replaced::Refused;
    reached(SaveStep::Committed);
    return Replaced::Yes;
}
