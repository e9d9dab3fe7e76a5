#pragma once
// What the machine can still give this process.

#include <cstdint>

// Bytes of memory available for new allocations without swapping, as the
// system reports them; -1 when it does not say.
std::int64_t AvailableMemoryBytes();

// Has the allocator keep memory that one picture's work freed for the next
// picture rather than hand it back to the system at once, where every page
// given again costs a fault (dear on a virtual machine): blocks below 4 MB
// come from its heaps, and up to 16 MB freed at a heap's end stays. Larger
// blocks still go straight back. Set once for the process.
void KeepFreedMemoryForReuse();
