/*
 * Scales the peak working set from bytes to KiB.
 */
#include "PeakMemory.h"

#include <windows.h>

#include <psapi.h>

long peakResidentKiB()
{
    PROCESS_MEMORY_COUNTERS counters {};
    counters.cb = sizeof counters;
    // A failed query reads as 0 KiB.
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return long(counters.PeakWorkingSetSize / 1024);
}
