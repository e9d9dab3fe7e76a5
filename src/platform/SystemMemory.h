#pragma once
// What the machine can still give this process.

#include <cstdint>

// Bytes of memory available for new allocations without swapping, as the
// system reports them; -1 when it does not say.
std::int64_t AvailableMemoryBytes();
