/*
 * Makes the path absolute, clean and backslashed before adding the prefix, since Windows does not
 * resolve "." or ".." behind it.
 */
#include "ExtendedPath.h"

#include <QDir>
#include <QFileInfo>

QString extendedPath(const QString &fileName)
{
    const QString path
        = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()));
    // \\server\share\a becomes \\?\UNC\server\share\a, and C:\a becomes \\?\C:\a.
    if (path.startsWith(QLatin1String("\\\\")))
        return path.startsWith(QLatin1String("\\\\?\\"))
            ? path
            : QLatin1String("\\\\?\\UNC\\") + path.mid(2);
    return QLatin1String("\\\\?\\") + path;
}
