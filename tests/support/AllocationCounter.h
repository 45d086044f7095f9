#pragma once

#include <cstddef>

namespace brixolan::test
{

// Counts the heap allocations made on the current thread while it lives.
// Linking this file replaces the global operator new and delete.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    std::size_t count() const noexcept;

private:
    std::size_t startCount;
    bool wasCounting;
};

} // namespace brixolan::test
