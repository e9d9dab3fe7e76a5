#pragma once
// The process's peak resident size, for benchmarks that report memory.

#include <fstream>
#include <string>

// Highest resident size since the last reset, in bytes (0 when unknown).
inline double PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return double(std::stoll(line.substr(6))) * 1024.0;
  return 0;
}

// Starts a new peak from the current resident size; false where the system
// does not allow it.
inline bool ResetPeak() {
  std::ofstream refs("/proc/self/clear_refs");
  refs << "5";
  refs.flush();
  return bool(refs);
}
