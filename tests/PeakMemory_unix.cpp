/*
 * Takes the peak from getrusage, whose ru_maxrss Linux counts in KiB.
 */
#include "PeakMemory.h"

#include <sys/resource.h>

long peakResidentKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
