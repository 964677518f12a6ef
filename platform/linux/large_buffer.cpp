#include "platform/large_buffer.h"

#include <sys/mman.h>

#include <cstdlib>

namespace tx {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace

void* AllocateLargeBuffer(size_t bytes) {
    void* block = nullptr;
    if (bytes >= kHugePage) {
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        block = std::aligned_alloc(kHugePage, rounded);
        if (block != nullptr) {
            madvise(block, rounded, MADV_HUGEPAGE);  // a hint; without it the block still works
        }
    } else {
        block = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void FreeLargeBuffer(void* block) noexcept {
    std::free(block);
}

}  // namespace tx
