#include "UserFolder.h"

#include <QDir>

QString userSettingsFolder()
{
    // the same folder the shortcuts of an install for one user start Kwirlo in
    return QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")) + QStringLiteral("/Kwirlo");
}
