#pragma once

#include <QString>

// Whether the system refuses to replace a file only for a moment: another program (a virus
// scanner, the search indexer, a backup, a cloud-sync client) holds it open without letting it be
// replaced, has locked it or keeps access from it, or has just let go of it. Never where an open
// file can always be replaced (Linux).
bool replaceRefusedForAMoment(const QString &fileName);
