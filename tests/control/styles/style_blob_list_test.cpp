/*
 * Checks the list that keeps style sections as tagged payloads and writes them back out. A section
 * is written as a two byte tag and a two byte length, high byte first, followed by the payload.
 * AddSection and RetainSection take sections in and report the payload length; WriteAll and
 * WriteRetainedSections write them out and fail when the destination is too small.
 */
#include "control/styles/style_blob_list.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/styles/retained_sections.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vlk {
namespace {

using ::testing::ElementsAre;
using ::testing::Each;

TEST(StyleBlobListTest, WritesEachSectionAsBigEndianHeaderAndPayload) {
    CStyleBlobList list;
    uint16_t length = 0;
    ASSERT_EQ(list.AddSection(0x1A00, std::vector<uint8_t>{0xA1, 0xB2, 0xC3}, length),
              engine_result::kOk);
    EXPECT_EQ(length, 3);

    // Two bytes longer than the 4 + 3 = 7 needed, so the untouched 0xEE at the end shows where
    // writing stops.
    std::vector<uint8_t> out(9, 0xEE);
    size_t total = 0;
    ASSERT_EQ(list.WriteAll(out, total), engine_result::kOk);
    EXPECT_EQ(total, 7u);
    EXPECT_THAT(out, ElementsAre(0x1A, 0x00, 0x00, 0x03, 0xA1, 0xB2, 0xC3, 0xEE, 0xEE));
}

TEST(StyleBlobListTest, SectionsWithTheSameTagAreAllWrittenBackInOrder) {
    // The pointer starts empty, and the first RetainSection creates the list.
    std::unique_ptr<CStyleBlobList> list;
    uint16_t consumed = 0;
    ASSERT_TRUE(RetainSection(std::vector<uint8_t>{1, 2}, list, 0x7001, consumed));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(consumed, 2);
    ASSERT_TRUE(RetainSection(std::vector<uint8_t>{}, list, 0x0203, consumed));
    EXPECT_EQ(consumed, 0);
    ASSERT_TRUE(RetainSection(std::vector<uint8_t>{3}, list, 0x7001, consumed));

    // (4 + 2) + (4 + 0) + (4 + 1) = 15, since an empty section still takes its four byte header.
    std::vector<uint8_t> out(15);
    uint16_t length = 0;
    ASSERT_TRUE(WriteRetainedSections(out, list.get(), length));
    EXPECT_EQ(length, 15);
    EXPECT_THAT(out, ElementsAre(0x70, 0x01, 0x00, 0x02, 1, 2,  //
                                 0x02, 0x03, 0x00, 0x00,        //
                                 0x70, 0x01, 0x00, 0x01, 3));

    list->Clear();
    // Starts at 99 to show that writing an empty list sets the total to 0.
    size_t total = 99;
    ASSERT_EQ(list->WriteAll(out, total), engine_result::kOk);
    EXPECT_EQ(total, 0u);
}

TEST(StyleBlobListTest, NothingIsWrittenWhenTheSectionsDoNotFit) {
    CStyleBlobList list;
    uint16_t length = 0;
    ASSERT_EQ(list.AddSection(1, std::vector<uint8_t>{1, 2, 3}, length), engine_result::kOk);

    // One byte short of the 7 needed. The header alone would fit, but it must not be written
    // either.
    std::vector<uint8_t> out(6, 0xEE);
    size_t total = 0;
    EXPECT_EQ(list.WriteAll(out, total), engine_result::kOtherFailure);
    EXPECT_FALSE(WriteRetainedSections(out, &list, length));
    EXPECT_THAT(out, Each(0xEE));
}

TEST(StyleBlobListTest, LengthsBeyondSixteenBitsAreRefused) {
    CStyleBlobList list;
    uint16_t length = 0;
    // 0x10000 is one more than the two length bytes can hold.
    EXPECT_EQ(list.AddSection(1, std::vector<uint8_t>(0x10000), length),
              engine_result::kOtherFailure);
    ASSERT_EQ(list.AddSection(1, std::vector<uint8_t>(0xFFFF), length), engine_result::kOk);
    ASSERT_EQ(list.AddSection(2, std::vector<uint8_t>(0xFFFF), length), engine_result::kOk);

    // Both sections fit the destination, but their total does not fit the reported length.
    std::vector<uint8_t> out(2 * (4 + 0xFFFF));
    size_t total = 0;
    ASSERT_EQ(list.WriteAll(out, total), engine_result::kOk);
    // The total covers two sections, 2 * 65539 = 131078, so the refused one was not kept.
    EXPECT_EQ(total, out.size());
    EXPECT_FALSE(WriteRetainedSections(out, &list, length));

    uint16_t none = 99;
    // A null list counts as nothing to write, which is a success with length 0.
    EXPECT_TRUE(WriteRetainedSections(out, nullptr, none));
    EXPECT_EQ(none, 0);
}

}  // namespace
}  // namespace vlk
