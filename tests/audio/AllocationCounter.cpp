// Global operator new and delete for this test binary, counting what the current thread does while
// an AllocationScope is open. Everything else behaves as the default operators do.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local size_t allocationCount = 0;
thread_local size_t freeCount = 0;

void* allocate (std::size_t size, std::size_t alignment)
{
    if (counting)
        ++allocationCount;
    if (size == 0)
        size = 1;
    void* p = alignment > alignof (std::max_align_t) ? std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment)
                                                     : std::malloc (size);
    return p;
}

void release (void* p)
{
    if (p == nullptr)
        return;
    if (counting)
        ++freeCount;
    std::free (p);
}
} // namespace

namespace qvtest
{
AllocationScope::AllocationScope()
{
    allocationCount = 0;
    freeCount = 0;
    counting = true;
}

AllocationScope::~AllocationScope() { counting = false; }
size_t AllocationScope::allocations() const { return allocationCount; }
size_t AllocationScope::frees() const { return freeCount; }
} // namespace qvtest

void* operator new (std::size_t size)
{
    if (void* p = allocate (size, 0))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, 0); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, 0); }
void* operator new (std::size_t size, std::align_val_t a)
{
    if (void* p = allocate (size, (std::size_t) a))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size, std::align_val_t a) { return operator new (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocate (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocate (size, (std::size_t) a); }

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
