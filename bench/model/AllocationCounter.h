#pragma once

#include <cstdint>

/// Counts heap allocations made through the global operator new while switched on. The counting
/// operators are replaced in this benchmark binary only.
namespace benchalloc {

void Start();
/// Stops counting and returns the allocations since Start.
uint64_t Stop();

/// Counts the allocations of one region: AllocationScope scope; ... scope.Count().
class AllocationScope {
public:
    AllocationScope() { Start(); }
    ~AllocationScope() { Stop(); }
    uint64_t Count();
};

} // namespace benchalloc
