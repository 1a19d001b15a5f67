#include "HeldFile.h"

bool replaceRefusedForAMoment(const QString &)
{
    // renaming over a file never waits for those who hold it open
    return false;
}
