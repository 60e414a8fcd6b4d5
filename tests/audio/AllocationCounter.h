#pragma once

#include <cstddef>

namespace qvtest
{
// Counts heap allocations and frees made by the current thread while a scope is alive. The test
// binary that links AllocationCounter.cpp replaces malloc and free (or, under a sanitizer, the
// global operator new and delete).
class AllocationScope
{
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope (const AllocationScope&) = delete;
    AllocationScope& operator= (const AllocationScope&) = delete;

    size_t allocations() const;
    size_t frees() const;
};
} // namespace qvtest
