#pragma once
#include <cstdio>

// A line of the process's status in kB, read by a scanf format such as
// "VmHWM: %lf kB" (0 where /proc cannot tell).
inline double ProcStatusKb(const char* format)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, format, &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

// The same in MB of 10^6 bytes, the unit of the memory goals.
inline double ProcStatusMegabytes(const char* format)
{
    return ProcStatusKb(format) * 1024.0 / 1e6;
}
