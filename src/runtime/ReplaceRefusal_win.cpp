#include "ReplaceRefusal_win.h"

bool passesSoon(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

Replaced refusalMeaning(DWORD error, bool readOnly, DWORD lookError)
{
    if (passesSoon(error))
        return Replaced::HeldForNow;
    if (error != ERROR_ACCESS_DENIED || readOnly)
        return Replaced::Refused;
    if (lookError == ERROR_SUCCESS || passesSoon(lookError))
        return Replaced::HeldForNow;
    // no right to write or remove it, or it is not a file at all
    return Replaced::Refused;
}
