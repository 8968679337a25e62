#pragma once
// Counts every operator new of the program while counting is on, to prove
// that a think allocates nothing. It replaces the global operator new and
// delete: include it in exactly one source file of an executable.

#include <cstdlib>
#include <new>

namespace allocation_counter {
inline thread_local bool counting = false;
inline thread_local long allocations = 0;
}  // namespace allocation_counter

// The replacements pair malloc with free on purpose; GCC cannot see that
// every operator new of the program comes through here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (allocation_counter::counting) ++allocation_counter::allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#pragma GCC diagnostic pop
