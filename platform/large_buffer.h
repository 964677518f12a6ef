#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace tx {

// Memory for whole-screen images. Large blocks are placed in huge pages where the system offers
// them, so filling a 64 MB screen costs a few dozen page faults instead of sixteen thousand.
void* AllocateLargeBuffer(size_t bytes);
void FreeLargeBuffer(void* block) noexcept;

template <class T>
struct LargeBufferAllocator {
    using value_type = T;

    LargeBufferAllocator() = default;
    template <class U>
    LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept {}  // NOLINT: rebinding

    T* allocate(size_t count) {
        if (count > static_cast<size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(AllocateLargeBuffer(count * sizeof(T)));
    }
    void deallocate(T* block, size_t) noexcept { FreeLargeBuffer(block); }

    // Elements made without a value are left uninitialised: a screen buffer about to be filled
    // is not written twice.
    template <class U>
    void construct(U* element) noexcept {
        ::new (static_cast<void*>(element)) U;
    }
    template <class U, class... Args>
    void construct(U* element, Args&&... args) {
        ::new (static_cast<void*>(element)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const LargeBufferAllocator<U>&) const noexcept {
        return true;
    }
};

using ByteBuffer = std::vector<uint8_t, LargeBufferAllocator<uint8_t>>;

}  // namespace tx
