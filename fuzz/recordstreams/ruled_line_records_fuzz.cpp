// Reads arbitrary bytes as a stream of ruled-line object records (kind 0x17). A read that
// succeeds writes back and reads again to the same records; a failed read leaves the list
// empty. Every record read is turned into an object against a text of 50 stored paragraphs,
// whose anchors must then lie inside the text and in order.
#include <cstdint>
#include <span>

#include "control/recordstreams/ruled_line_object_codec.h"
#include "control/recordstreams/ruled_line_records.h"
#include "fuzz/common/fuzz_stream.h"
#include "tests/control/records/record_body_fixture.h"

using kelto::fuzz::Check;

namespace {

constexpr int32_t kTextLength = 150;

int32_t ThreePerParagraph(uint32_t paragraph) { return paragraph < 50 ? static_cast<int32_t>(paragraph) * 3 : -1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vlk;
    const record_test::StreamFixture input(std::span<const uint8_t>(data, size));
    if (input.Stream() == nullptr) return 0;
    CRuledLineRecords records;
    const int32_t read = records.Read(CRuledLineRecords::kMainList, input.Stream());
    Check(read == 1 || read == -2 || read == -7);
    if (read != 1) {
        Check(records.Count(CRuledLineRecords::kMainList) == 0);
        return 0;
    }
    const int32_t count = records.Count(CRuledLineRecords::kMainList);
    for (int32_t i = 0; i < count; ++i) {
        RuledLineRecord record;
        Check(records.GetRecord(CRuledLineRecords::kMainList, record, i) == 1);
        CKeisenObject object;
        if (!RuledLineObjectFromRecord(record, ThreePerParagraph, kTextLength, object)) continue;
        Check(object.GetStartPos() >= 0 && object.GetStartPos() <= object.GetEndPos() && object.GetEndPos() <= kTextLength);
        Check(object.GetStartX() >= 1 && object.GetEndX() >= 1);
        if (object.IsVerticalFreeBrace()) Check(object.GetStartPos() + object.GetTipOffset() <= kTextLength);
    }
    if (count == 0) return 0;
    const record_test::StreamFixture out;
    Check(out.Stream() != nullptr && records.Write(CRuledLineRecords::kMainList, out.Stream()) == 1);
    CRuledLineRecords reread;
    Check(reread.Read(CRuledLineRecords::kFootnoteList, out.Stream()) == 1);
    Check(reread.Count(CRuledLineRecords::kFootnoteList) == count);
    for (int32_t i = 0; i < count; ++i) {
        RuledLineRecord a;
        RuledLineRecord b;
        Check(records.GetRecord(0, a, i) == 1 && reread.GetRecord(1, b, i) == 1 && a == b);
    }
    return 0;
}
