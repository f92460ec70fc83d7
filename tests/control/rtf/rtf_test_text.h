#pragma once
// A text store with the writer's output for the RTF tests: the text is built from raw units,
// records are set by position, and the RTF comes back as a string.

#include <gtest/gtest.h>

#include <string>

#include "control/rtf/rtf_writer.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "tests/control/textstore/items/item_test_text.h"
#include "tests/control/textstore/persistence/byte_stream.h"

namespace vlk::rtf_test {

using namespace item_test;

// An attribute block of raw {key, count, values...} entries.
inline std::u16string Block(const std::u16string& entries) { return Item(16, entries + Units({0xFFFF, 0})); }

inline bool Has(const std::string& rtf, const std::string& words) { return rtf.find(words) != std::string::npos; }

class RtfTest : public StoreTest {
protected:
    void SetRecord(int32_t pos, int32_t n, const CTextAttrRecord& record) {
        for (int32_t at = pos; at < pos + n; ++at) ASSERT_EQ(store.SetCharAttrs(at, 1, &record), 1);
    }
    // The RTF of the store, with the document fonts when given; empty when the writer fails.
    std::string Rtf(const CFontTable* fonts = nullptr) {
        test::ByteStream stream;
        if (CRtfWriter().Write(RtfSource{.Text = &store, .Fonts = fonts}, &stream) != 1) return {};
        return std::string(stream.bytes.begin(), stream.bytes.end());
    }
};

}  // namespace vlk::rtf_test
