/*
 * Checks the growable byte buffer that encoders write into: its initial fill, its growth under
 * repeated appends, the handover of its array and its upper limit.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/image/KImageOutputBuffer.h"

TEST(KImageOutputBuffer, StartsFilledWhenAsked) {
    KImageOutputBuffer buffer(6, uint8_t{0xFF});
    ASSERT_TRUE(buffer.hasStorage());
    EXPECT_EQ(buffer.capacity(), 6u);
    EXPECT_EQ(buffer.count(), 0u);
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(buffer.data()[i], 0xFF);
    }
}

TEST(KImageOutputBuffer, AppendGrowsAndKeepsEveryByte) {
    // With room for 4 bytes, the second 3-byte append already needs 6 and forces growth.
    KImageOutputBuffer buffer(4);
    std::vector<uint8_t> expected;
    for (uint8_t i = 0; i < 100; ++i) {
        const uint8_t piece[3] = {i, static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 2)};
        ASSERT_TRUE(buffer.append(piece, 3));
        expected.insert(expected.end(), piece, piece + 3);
    }
    EXPECT_EQ(buffer.count(), 300u);
    EXPECT_GE(buffer.capacity(), 300u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.count()), expected);
    // release() passes ownership of the array to the caller, who frees it with delete[]; the
    // buffer is empty from then on.
    uint8_t* const released = buffer.release();
    EXPECT_FALSE(buffer.hasStorage());
    EXPECT_EQ(buffer.count(), 0u);
    EXPECT_EQ(std::vector<uint8_t>(released, released + 300), expected);
    delete[] released;
}

TEST(KImageOutputBuffer, NeverBeyondFourGigabytes) {
    KImageOutputBuffer buffer(8);
    EXPECT_FALSE(buffer.grow(KImageOutputBuffer::kMaxCapacity + 1));
    // The refused request above must leave the buffer usable and its capacity at 8.
    EXPECT_TRUE(buffer.grow(8));
    EXPECT_EQ(buffer.capacity(), 8u);
    buffer.setCount(100);
    EXPECT_EQ(buffer.count(), 8u) << "the count never passes the capacity";
}
