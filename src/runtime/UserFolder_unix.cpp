/*
 * Joins Qt's per-user configuration location and a fixed subfolder, creating nothing.
 */
#include "UserFolder.h"

#include <QStandardPaths>

QString userSettingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/kwirlo");
}
