// The machine's load, quoted beside every figure a benchmark gives.
#pragma once

#include <fstream>
#include <string>

namespace machineload {

/// The load averages over the last one, five and fifteen minutes, as /proc gives them.
inline std::string loadAverages()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

/// The load average over the last minute.
inline double loadAverage()
{
    std::ifstream file("/proc/loadavg");
    double one = 0;
    file >> one;
    return file ? one : 0;
}

} // namespace machineload
