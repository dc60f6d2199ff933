/*
 * Routes the global new and delete through Allocate and Free, which report to the calling thread's
 * meter through a thread-local pointer. The meter's constructor sets that pointer and its
 * destructor clears it; being per thread, the counters need no lock. The counting must not itself
 * use new, or it would enter Allocate again.
 */
#include "tests/support/AllocationMeter.h"

#include <cstdlib>
#include <new>

#include <malloc.h>

// The test program's operator new and delete: malloc and free, as the library's own, with the
// calling thread's meter told of each block. Blocks are measured by what the allocator gave, so
// a block freed under another meter, or none, still balances.

namespace testing_support {
namespace {

thread_local AllocationMeter* active = nullptr;

void* Allocate(std::size_t bytes) {
    // Asked before malloc, so a forced failure leaves no block to release and no count to undo.
    if (active != nullptr && active->ShouldFail(bytes)) {
        throw std::bad_alloc();
    }
    // malloc may return null for zero bytes, which would look like exhausted memory, while new
    // must return a real pointer.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (active != nullptr) {
        active->Allocated(::malloc_usable_size(block));
    }
    return block;
}

void Free(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    if (active != nullptr) {
        // The size has to be read while the block is still allocated.
        active->Freed(::malloc_usable_size(block));
    }
    std::free(block);
}

}  // namespace

AllocationMeter::AllocationMeter() {
    active = this;
}

AllocationMeter::~AllocationMeter() {
    active = nullptr;
}

// Allocating 100, freeing 100 and allocating 60 leaves 60 live, a peak of 100 and a total of 160.
void AllocationMeter::Allocated(std::size_t bytes) {
    live_ += static_cast<std::int64_t>(bytes);
    total_ += static_cast<std::int64_t>(bytes);
    if (live_ > peak_) {
        peak_ = live_;
    }
}

void AllocationMeter::Freed(std::size_t bytes) {
    live_ -= static_cast<std::int64_t>(bytes);
}

// A negative limit means none is set. With a limit of 1000 and a total of 900, a request for 100
// passes and one for 101 fails, once.
bool AllocationMeter::ShouldFail(std::size_t bytes) {
    if (failPast_ < 0 || failed_ || total_ + static_cast<std::int64_t>(bytes) <= failPast_) {
        return false;
    }
    failed_ = true;
    return true;
}

}  // namespace testing_support

void* operator new(std::size_t bytes) {
    return testing_support::Allocate(bytes);
}

void* operator new[](std::size_t bytes) {
    return testing_support::Allocate(bytes);
}

void operator delete(void* block) noexcept {
    testing_support::Free(block);
}

void operator delete[](void* block) noexcept {
    testing_support::Free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    testing_support::Free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    testing_support::Free(block);
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so failures, forced ones
    // included, become null.
    try {
        return testing_support::Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return testing_support::Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    testing_support::Free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    testing_support::Free(block);
}
