/*
 * Reads the processor clock and memory size from Linux system files and sysconf, asking afresh on
 * each call and returning 0 when no source answers.
 */
#include "engine/core/SystemInfo.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace engine
{

int SystemInfo::ProcessorFrequency()
{
    // The cpufreq limit is the rated clock; /proc/cpuinfo only shows the current one.
    std::ifstream maxFreq("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    long long khz = 0;
    // A file that is missing or unreadable fails the extraction, and the search moves on to
    // /proc/cpuinfo. The value is in kHz: 3600000 gives 3600.
    if (maxFreq >> khz && khz > 0)
    {
        return static_cast<int>(khz / 1000);
    }
    std::ifstream cpuinfo("/proc/cpuinfo");
    double best = 0.0;
    std::string line;
    while (std::getline(cpuinfo, line))
    {
        if (line.rfind("cpu MHz", 0) == 0)
        {
            const auto colon = line.find(':');
            if (colon != std::string::npos)
            {
                // stod throws when no number follows the colon; that line is then skipped.
                try
                {
                    best = std::max(best, std::stod(line.substr(colon + 1)));
                }
                catch (...)
                {
                }
            }
        }
    }
    return static_cast<int>(best);
}

int SystemInfo::SystemMemorySize()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
    {
        return 0;
    }
    // Rounds down to whole MB: 4194304 pages of 4096 bytes give 16384.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

} // namespace engine
