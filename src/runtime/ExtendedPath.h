#pragma once

#include <QString>

// Windows: the file's path in the form Windows opens at any length (\\?\), as Qt's own file
// access does: a working folder deeper than 260 characters is no obstacle, whatever the system
// allows.
QString extendedPath(const QString &fileName);
