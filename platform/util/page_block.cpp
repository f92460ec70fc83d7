#include "platform/util/page_block.h"

#include <sys/mman.h>

namespace plat {

namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;

}  // namespace

void PageBlockRelease::operator()(uint8_t* block) const {
    if (block != nullptr) ::munmap(block, bytes);
}

PageBlock AllocatePageBlock(size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX - 2 * kHugePageBytes) return {};
    const size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    // Room for an aligned start; what lies before and after it goes back at once.
    void* mapped = ::mmap(nullptr, rounded + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return {};
    auto* start = static_cast<uint8_t*>(mapped);
    const size_t head = (kHugePageBytes - reinterpret_cast<uintptr_t>(start) % kHugePageBytes) % kHugePageBytes;
    if (head > 0) ::munmap(start, head);
    ::munmap(start + head + rounded, kHugePageBytes - head);
    uint8_t* block = start + head;
    (void)::madvise(block, rounded, MADV_HUGEPAGE);  // a hint: ordinary pages where it is refused
    return PageBlock(block, PageBlockRelease{rounded});
}

}  // namespace plat
