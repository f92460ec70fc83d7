/*
 * Builds texts with a predictable pattern, puts them into a CTextStore and reads store or segment
 * contents back as plain values that tests can compare. PatternText makes the expected content,
 * Append inserts it and ContentOf returns it in the same form. The helpers check through gtest, so
 * they belong inside a running test.
 */
#pragma once
// Texts, record patterns and compound files for the persistence tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/textstore/segment_stream.h"
#include "control/textstore/text_store.h"

namespace vlk::test {

struct TextContent {
    std::u16string units;
    std::vector<CTextAttrRecord> records;
    bool operator==(const TextContent&) const = default;
};

// n elements whose units count up from a seed and whose records change every `run` elements
// (bold, a colour, blank again, ...).
inline TextContent PatternText(int32_t n, char16_t seed, int32_t run) {
    TextContent text;
    for (int32_t i = 0; i < n; ++i) {
        // Units stay within 0x3000 to 0x37FF and repeat after 2048 elements, so none equals the
        // end-of-text unit 0xFFFF.
        text.units.push_back(static_cast<char16_t>(0x3000 + (seed + i) % 0x800));
        CTextAttrRecord record = CTextAttrRecord::Blank();
        switch ((i / run) % 4) {
            case 1:
                record.SetBold(true);
                break;
            case 2:
                // The run number makes coloured runs differ: run 2 gets 0x00FF0002 and run 6 gets
                // 0x00FF0006.
                record.CharColor = 0x00FF0000u + static_cast<uint32_t>(i / run);
                record.Flags |= CTextAttrRecord::kNotBlank;
                break;
            case 3:
                record.CharSize = 353;
                record.SetItalic(true);
                break;
            default:
                break;
        }
        text.records.push_back(record);
    }
    return text;
}

inline void Append(CTextStore& store, const TextContent& text) {
    // The last unit of a store is its end-of-text unit, so count - 1 inserts just before it.
    ASSERT_EQ(store.InsertCharsWithAttrs(store.GetCount() - 1, static_cast<int32_t>(text.units.size()),
                                         text.units.data(), text.records.data()),
              static_cast<int32_t>(text.units.size()));
}

// The elements of the store before its end-of-text unit.
inline TextContent ContentOf(CTextStore& store) {
    TextContent text;
    const int32_t n = store.GetCount() - 1;
    text.units.resize(static_cast<size_t>(n));
    text.records.resize(static_cast<size_t>(n));
    if (n > 0) {
        EXPECT_EQ(store.GetCharsAndAttrs(0, n, text.units.data(), text.records.data()), n);
    }
    return text;
}

inline std::vector<uint8_t> SegmentBytes(CSegmentStream& segments, uint32_t id) {
    if (!segments.OpenSegment(id)) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(segments.GetSegmentSize()));
    EXPECT_EQ(segments.Read(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    segments.EndSegment();
    return bytes;
}

// The process id and test name keep concurrent runs apart. It must be called during a test, as
// current_test_info is null otherwise.
inline std::string TempFilePath(const std::string& leaf) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kelto_textstore_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    return (folder / leaf).string();
}

}  // namespace vlk::test
