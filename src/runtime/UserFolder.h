#pragma once

#include <QString>

// The user's own folder for Kwirlo's settings file, where a start for every user of a PC keeps
// it: on Windows %APPDATA%\Kwirlo, which roams with the user's profile; elsewhere kwirlo in the
// user's configuration folder, as the desktop menu's launcher starts it.
QString userSettingsFolder();
