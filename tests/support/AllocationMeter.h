#pragma once

#include <cstddef>
#include <cstdint>

// The heap as the tests of the file readers see it: how much memory a read takes at its peak,
// and a read during which the memory runs out.

namespace testing_support {

/// Measures the heap memory that the calling thread allocates with new while the meter lives, and
/// can make one of those allocations fail. One meter at a time on a thread.
class AllocationMeter {
public:
    AllocationMeter();
    ~AllocationMeter();
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    /// The most bytes this thread held at once since the meter began, counting only what it
    /// allocated since then.
    std::int64_t Peak() const { return peak_; }

    /// Makes the first allocation that takes the bytes allocated since the meter began past
    /// `bytes` throw std::bad_alloc, as when the memory runs out, once; later ones succeed, as
    /// they would once the failed work has let its memory go.
    void FailPast(std::size_t bytes) {
        failPast_ = static_cast<std::int64_t>(bytes);
        failed_ = false;
    }
    /// True when FailPast's allocation has failed.
    bool Failed() const { return failed_; }

    // Called by the replaced operator new and delete only.
    void Allocated(std::size_t bytes);
    void Freed(std::size_t bytes);
    bool ShouldFail(std::size_t bytes);

private:
    std::int64_t live_ = 0;
    std::int64_t peak_ = 0;
    std::int64_t total_ = 0;
    std::int64_t failPast_ = -1;
    bool failed_ = false;
};

}  // namespace testing_support
