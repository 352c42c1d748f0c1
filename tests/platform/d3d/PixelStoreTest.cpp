#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/d3d/PixelStore.h"

using platform::d3d::PixelStore;

namespace {

bool allBytesAre(const PixelStore& store, uint8_t value) {
    for (size_t i = 0; i < store.size(); ++i) {
        if (store.data()[i] != value) {
            return false;
        }
    }
    return true;
}

// How many of the store's pages are in memory.
size_t residentPages(const PixelStore& store) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(store.data()) / page * page;
    const size_t length = reinterpret_cast<uintptr_t>(store.data()) + store.size() - start;
    std::vector<unsigned char> resident((length + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(start), length, resident.data()) != 0) {
        return resident.size();
    }
    size_t count = 0;
    for (const unsigned char flags : resident) {
        count += flags & 1;
    }
    return count;
}

}  // namespace

// Small and large stores alike start zeroed, hold what is written anywhere in them and pass it on
// when moved.
TEST(PixelStore, StartsZeroedAndMovesItsBytes) {
    for (const size_t size : {size_t{1}, size_t{4096 * 3 + 5}, PixelStore::kMappedFrom - 1, PixelStore::kMappedFrom,
                              size_t{3 * 1024 * 1024 + 17}}) {
        PixelStore store(size);
        ASSERT_EQ(store.size(), size);
        ASSERT_NE(store.data(), nullptr);
        EXPECT_TRUE(allBytesAre(store, 0)) << size;
        for (size_t i = 0; i < size; ++i) {
            store.data()[i] = 0xA5;
        }
        PixelStore moved(std::move(store));
        EXPECT_TRUE(store.empty());
        EXPECT_EQ(store.data(), nullptr);
        EXPECT_EQ(moved.size(), size);
        EXPECT_TRUE(allBytesAre(moved, 0xA5)) << size;
        PixelStore assigned(16);
        assigned = std::move(moved);
        EXPECT_EQ(assigned.size(), size);
        EXPECT_TRUE(allBytesAre(assigned, 0xA5)) << size;
    }
    EXPECT_TRUE(PixelStore(0).empty());
}

// A frame-sized store is zero without a pass that writes the zeros: none of its memory is touched
// until it is used.
TEST(PixelStore, LargeStoresTouchNoMemoryUntilUsed) {
    PixelStore store(size_t{1024} * 768 * 4);
    EXPECT_EQ(residentPages(store), 0u);
    store.data()[store.size() / 2] = 1;
    EXPECT_GT(residentPages(store), 0u);
}

// A store over memory of another's (a window's surface lent to a back buffer) reads and writes that
// memory, passes it on when moved and leaves it to its owner, also when replaced by a store of
// its own, which then owns what it holds.
TEST(PixelStore, ABorrowedStoreLeavesItsMemoryToItsOwner) {
    for (const size_t size : {size_t{64}, PixelStore::kMappedFrom + 4096}) {
        std::vector<uint8_t> owner(size, 0x5A);
        PixelStore lent = PixelStore::borrowed(owner.data(), size);
        EXPECT_TRUE(lent.isBorrowed());
        EXPECT_EQ(lent.data(), owner.data());
        EXPECT_TRUE(allBytesAre(lent, 0x5A)) << size;
        lent.data()[size - 1] = 0x11;
        EXPECT_EQ(owner[size - 1], 0x11);
        {
            PixelStore moved(std::move(lent));
            EXPECT_FALSE(lent.isBorrowed());
            EXPECT_TRUE(moved.isBorrowed());
            EXPECT_EQ(moved.data(), owner.data());
            PixelStore own(size);
            own = std::move(moved);
            EXPECT_TRUE(own.isBorrowed());
            moved = PixelStore(size);
            EXPECT_FALSE(moved.isBorrowed());
            own = std::move(moved);
            EXPECT_FALSE(own.isBorrowed());
        }
        EXPECT_EQ(owner[0], 0x5A);
        EXPECT_EQ(owner[size - 1], 0x11);
    }
}
