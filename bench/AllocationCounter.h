#pragma once

namespace lumitra::bench {
// Heap allocations through operator new since the process started.
long long allocationCount();
} // namespace lumitra::bench
