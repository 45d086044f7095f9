/*
 * Replaces the global operator new and delete so that a test can count the heap allocations of its
 * own thread. The new operators raise a thread-local counter while a thread-local flag is on, then
 * take memory from the C heap. A ScopedAllocationCounter turns the flag on and reports how far the
 * counter has moved since its construction.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Never reset, so nested scopes can each subtract their own start value.
thread_local std::size_t allocationCount = 0;
thread_local bool counting = false;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocationCount;

    // A size of 0 asks for 1 byte, as malloc (0) may return null, which would be taken for failure
    // here.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::size_t alignment)
{
    if (counting)
        ++allocationCount;

    if (alignment < sizeof (void*))
        alignment = sizeof (void*);

    // Rounds up to a multiple of the alignment, as aligned_alloc may require: 20 bytes at 16
    // become 32.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;

    if (void* p = std::aligned_alloc (alignment, rounded == 0 ? alignment : rounded))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return counting ? (++allocationCount, std::malloc (size == 0 ? 1 : size)) : std::malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return operator new (size, std::nothrow); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, static_cast<std::size_t> (a)); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, static_cast<std::size_t> (a)); }

// Every form can use free, since both malloc and aligned_alloc memory is released that way.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace brixolan::test
{

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : startCount (allocationCount), wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    // Restoring the old flag, not clearing it, lets an enclosing scope go on counting.
    counting = wasCounting;
}

std::size_t ScopedAllocationCounter::count() const noexcept
{
    return allocationCount - startCount;
}

} // namespace brixolan::test
