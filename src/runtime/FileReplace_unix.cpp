#include "FileReplace.h"

#include <QSaveFile>

struct FileReplacement::Files
{
    QString fileName;
    QByteArray bytes;
};

FileReplacement::FileReplacement(const QString &fileName, const QByteArray &bytes)
    : files_(new Files {fileName, bytes})
{ }

FileReplacement::~FileReplacement() = default;

Replaced FileReplacement::tryOnce(const std::function<void(SaveStep)> &reached)
{
    // a try is whole in itself: renaming over a file never waits for those who hold it open
    QSaveFile file(files_->fileName);
    // where the folder refuses a new file, Qt writes the file in place
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return Replaced::Refused;
    reached(SaveStep::Opened);
    if (file.write(files_->bytes) != files_->bytes.size())
        return Replaced::Refused;
    reached(SaveStep::Written);
    if (!file.commit())
        return Replaced::Refused;
    reached(SaveStep::Committed);
    return Replaced::Yes;
}
