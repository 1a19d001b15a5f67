#pragma once

#include "FileReplace.h"

#include <windows.h>

// Whether Windows' answer says that another program holds the file in a way that passes: a
// sharing or a lock violation.
bool passesSoon(DWORD error);

// What Windows' refusal to rename a new file over the settings file means. error is its answer.
// "Access denied" is also what NTFS answers where anybody has the file open, sharing its removal
// or reading only its attributes (as Explorer's property and thumbnail handlers do), which no
// sharing probe can see; so the file is looked at: readOnly is its attribute, lookError the answer
// to opening it for writing and removal while sharing everything (ERROR_SUCCESS where that
// opened). A file the user may write and remove, which yet was not replaced, is held by someone,
// for now.
Replaced refusalMeaning(DWORD error, bool readOnly, DWORD lookError);
