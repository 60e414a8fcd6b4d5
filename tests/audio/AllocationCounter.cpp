// Counts the heap allocations and frees the current thread makes while an AllocationScope is open.
// The C allocator itself is replaced (forwarding to glibc), so memory that JUCE takes with malloc
// (audio buffers, heap blocks) is seen as well as operator new. Under a sanitizer, which owns malloc,
// only operator new and delete are replaced.
#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define QV_COUNT_OPERATOR_NEW_ONLY 1
#endif

namespace
{
// Kept per thread, so a scope ignores what other threads allocate. The constant initialisers
// matter: the hooks can run before static constructors do, and these variables need no constructor
// of their own.
thread_local bool counting = false;
thread_local size_t allocationCount = 0;
thread_local size_t freeCount = 0;

void noteAllocation() noexcept
{
    if (counting)
        ++allocationCount;
}

void noteFree (void* p) noexcept
{
    if (counting && p != nullptr)
        ++freeCount;
}
} // namespace

namespace qvtest
{
AllocationScope::AllocationScope()
{
    // The counts belong to the thread, not to the scope object. Opening a scope restarts both at
    // zero, so a second scope opened inside the first would discard what the first had counted.
    allocationCount = 0;
    freeCount = 0;
    counting = true;
}

AllocationScope::~AllocationScope() { counting = false; }
size_t AllocationScope::allocations() const { return allocationCount; }
size_t AllocationScope::frees() const { return freeCount; }
} // namespace qvtest

#ifndef QV_COUNT_OPERATOR_NEW_ONLY

// operator new and delete of the standard library reach these too.
extern "C"
{
// Entry points of glibc itself. The replacements below forward to these, because calling malloc or
// free by its usual name would come straight back here and recurse.
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size)
{
    noteAllocation();
    // A resize counts as one allocation and one free, even if the block stays in place. With p
    // null, realloc acts as malloc and noteFree leaves the free count alone.
    noteFree (p);
    return __libc_realloc (p, size);
}

void* memalign (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

// Counted inside memalign; noting it here as well would count one request twice.
void* aligned_alloc (size_t alignment, size_t size) { return memalign (alignment, size); }

int posix_memalign (void** out, size_t alignment, size_t size)
{
    void* p = memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

void free (void* p)
{
    noteFree (p);
    __libc_free (p);
}
}

#else

namespace
{
void* allocate (std::size_t size, std::size_t alignment)
{
    noteAllocation();
    // operator new has to return a non-null pointer even for zero bytes, while malloc (0) may
    // return null, which the throwing forms below would take for a failure.
    if (size == 0)
        size = 1;
    // Plain new passes alignment 0 and takes the malloc branch. For larger alignments the size is
    // rounded up to a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64 * 64 =
    // 128.
    return alignment > alignof (std::max_align_t) ? std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment)
                                                  : std::malloc (size);
}

// std::free takes blocks from malloc and aligned_alloc alike, so all the delete forms can share
// this and ignore the size and alignment they receive.
void release (void* p)
{
    noteFree (p);
    std::free (p);
}
} // namespace

void* operator new (std::size_t size)
{
    if (void* p = allocate (size, 0))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
// The nothrow forms call allocate directly, so a null result reaches the caller instead of turning
// into bad_alloc.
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

#endif
