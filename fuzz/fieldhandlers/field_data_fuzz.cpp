// Fields with arbitrary kinds, attribute values, data and results, nested in one another, in a
// laid-out body text; the handlers read and change them. The input is a run of fields:
//   byte 0: the kind (an index into kKinds); bit 7: the field goes into the previous field's
//           result instead of behind it;
//   bytes 1-2: the attribute bits (an index into kFlagBits, one bit each);
//   byte 3: the data length n in units, then 2n bytes of data (little-endian units);
//   then a length m and m bytes of result text (one unit each, offset into the kana).
// Memo data is taken as stored, its byte count unchecked. Whatever the fields, every walk
// ends, the scanner moves forward, a memo read back holds no more bytes than its block, the date,
// time and document-information handlers read and refresh whatever data they find, a variable
// space's width is read from its width word, and the handlers' edits leave a text whose fields
// can still be walked. Whether a field may be made over each span of the first units is asked.
// The range forms run over the whole text after them: a date field set over it, the settings
// of a date field at its start written by mask, the first field read,
// the typed fields changed to numeral fields (which keep whatever digits the data holds) and then
// to date fields, ruby set and cancelled, the typed fields cancelled.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/editing/text_pos.h"
#include "control/fieldhandlers/clock_field_handler.h"
#include "control/fieldhandlers/doc_info_field_handler.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_refresh.h"
#include "control/fieldhandlers/field_value_refresher.h"
#include "control/fieldhandlers/field_value_source.h"
#include "control/fieldhandlers/field_scanner.h"
#include "control/fieldhandlers/first_field_info.h"
#include "control/fieldhandlers/memo_field_handler.h"
#include "control/fieldhandlers/numeral_field_handler.h"
#include "control/fieldhandlers/ruby_handler.h"
#include "control/fieldhandlers/typed_field_handler.h"
#include "control/fieldhandlers/variable_space_handler.h"
#include "common/macro_value.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "fuzz/support/edit_engine.h"
#include "fuzz/support/field_items.h"

namespace {

using namespace vlk;
using fuzz_support::Check;
using fuzz_support::MakeField;

constexpr uint16_t kKinds[] = {49, 50, 51, 52, 53, 54, 70, 65, 66, 7, 72, 5, 9};
constexpr uint32_t kFlagBits[] = {1u << 0, 1u << 2, 1u << 4, 1u << 9, 1u << 10, 1u << 14,
                                  1u << 20, 1u << 21, 1u << 23, 1u << 24};
constexpr size_t kMaxFields = 24;
constexpr size_t kMaxDataUnits = 64;

// A document printed on 98/1/5 at 13:04:02, named "report.qkd", whose clock reads 2026-12-15.
class FixedSource final : public IFieldValueSource {
public:
    FixedSource() {
        info.SetPath(u"/docs/report.qkd");
        info.RecordPrint({1998, 1, 5, 13, 4, 2});
    }
    plat::PropertyMoment CurrentMoment() override { return {2026, 12, 15, 9, 5, 7}; }
    DocInfoSource Information() override { return {&info, nullptr}; }

    plat::DocumentInformation info;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static fuzz_support::EditEngine engine(u"あ");
    fuzz_support::ByteInput in(bytes, size);
    // Each field is built whole; a nested one replaces the previous field's result.
    std::u16string text = u"前";
    std::u16string previousResult;
    size_t previousAt = std::u16string::npos;
    for (size_t n = 0; n < kMaxFields && !in.Empty(); ++n) {
        const uint8_t head = in.Byte();
        const uint16_t kind = kKinds[(head & 0x7F) % std::size(kKinds)];
        uint32_t flags = CTextFieldAccess::kHasParams;
        const uint16_t bits = static_cast<uint16_t>(in.Byte() | (in.Byte() << 8));
        for (size_t b = 0; b < std::size(kFlagBits); ++b) {
            if ((bits >> b) & 1) flags |= kFlagBits[b];
        }
        std::u16string data(std::min<size_t>(in.Byte(), kMaxDataUnits), u'\0');
        for (char16_t& unit : data) unit = static_cast<char16_t>(in.Byte() | (in.Byte() << 8));
        std::u16string result(in.Byte() % 16, u'\0');
        for (char16_t& unit : result) unit = static_cast<char16_t>(u'あ' + in.Byte() % 80);
        const std::u16string field = MakeField(kind, flags, data, result);
        if ((head & 0x80) != 0 && previousAt != std::u16string::npos) {
            text.insert(previousAt, field);
        } else {
            previousAt = text.size() + field.size() - 5 - result.size();
            text += field;
        }
        previousResult = result;
    }
    text += u"後";
    engine.SetText(text);

    CDocumentModel* model = GetDocumentModel(engine.Control());
    CTextStore* body = nullptr;
    Check(model != nullptr && model->GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
    CTextFieldAccess fields(body, nullptr);
    CFieldScanner scanner(fields, {49, 50, 51, 52, 53, 54, 70, 9});
    int32_t last = -1;
    std::vector<int32_t> starts;
    while (scanner.Next()) {
        Check(scanner.Position() > last);
        last = scanner.Position();
        starts.push_back(last);
    }
    const int32_t length = engine.TextLength();
    for (int32_t pos = 0; pos <= length; ++pos) {
        for (const FieldAround& around : FieldsAround(fields, pos)) Check(around.start < pos);
    }
    for (const int32_t start : starts) {
        CTextPos position;
        position.CharIndex = start;
        CMemoFieldHandler memo(engine.Edit(), position);
        CMemoFieldSettings read;
        // The memo the position stands for may be one around the field: no block is longer
        // than the input's.
        if (memo.GetMemo(read) != 0) Check(read.value.size() <= kMaxDataUnits * 2);
        CFieldHandler check(&engine.Edit());
        static_cast<void>(check.CheckInsertAt(position));
        CDateFieldSettings date;
        static_cast<void>(CDateFieldHandler(engine.Edit(), position, nullptr).GetInfo(date));
        CTimeFieldSettings time;
        static_cast<void>(CTimeFieldHandler(engine.Edit(), position, nullptr).GetInfo(time));
        CDocInfoFieldSettings info;
        static_cast<void>(CDocInfoFieldHandler(engine.Edit(), position, nullptr).GetInfo(info));
        CVariableSpaceHandler space(engine.Edit(), position);
        Check(space.GetWidthAt(position) <= 0xFFFF);
    }
    // The refresh of every moment over whatever date, time and information fields there are.
    static FixedSource source;
    CFieldValueRefresher values(source);
    CFieldRefresh refresh(*model->GetTextStores(), nullptr, &values);
    static_cast<void>(refresh.UpdateAll(field_refresh::kDocumentInfo | field_refresh::kCurrentDateTime |
                                            field_refresh::kPrintDateTime,
                                        field_refresh::kBodyText, false));
    if (!starts.empty()) {
        CTextPos position;
        position.CharIndex = starts.front();
        CMemoFieldHandler memo(engine.Edit(), position);
        static_cast<void>(memo.SetMemo(CMemoFieldSettings{u"新", u"k", std::vector<uint8_t>(40, 1)},
                                       CMemoFieldHandler::kSetCaption | CMemoFieldHandler::kSetValue));
        CVariableSpaceHandler space(engine.Edit(), position);
        static_cast<void>(space.Insert(CVariableSpaceArgs{1, 0xFF, 0, 150, 2}));
        CTypedFieldHandler cancel(engine.Edit(), position, 49);
        static_cast<void>(cancel.CancelToText());
        CFieldScanner again(fields, {49, 50, 51, 52, 53, 54, 70});
        int32_t previous = -1;
        while (again.Next()) {
            Check(again.Position() > previous);
            previous = again.Position();
        }
    }
    CTextPos start;
    start.CharIndex = 0;
    const auto end = [] { return engine.TextLength(); };
    // Whether fields may be made over the spans of the text's first units: every span is
    // answered, and a date field over the whole text either goes in or leaves it as it was.
    constexpr int32_t kNestingSpan = 16;
    const int32_t nestingEnd = std::min(end(), kNestingSpan);
    CFieldHandler nesting(&engine.Edit());
    for (int32_t from = 0; from < nestingEnd; ++from) {
        CTextPos at;
        at.CharIndex = from;
        for (int32_t to = from; to <= nestingEnd; ++to) {
            const uint16_t kind = kKinds[static_cast<size_t>(from + to) % std::size(kKinds)];
            static_cast<void>(nesting.CheckRangeNesting(kind, at, to, 0));
        }
    }
    static_cast<void>(CDateFieldHandler(engine.Edit(), start, nullptr).SetOverSpan(CDateFieldSettings{}, end()));
    CDateFieldHandler settings(engine.Edit(), start, nullptr);
    static_cast<void>(settings.SetInfo(CDateFieldSettings{}, DateFieldTraits::kAllMembers));
    kelto::CMacroValue first;
    static_cast<void>(CFirstFieldReader(engine.Edit(), start, end(), true).Read(first));
    static_cast<void>(CNumeralFieldHandler(engine.Edit(), start).ChangeInSpan(CNumeralFieldSettings{}, end()));
    static_cast<void>(CDateFieldHandler(engine.Edit(), start, nullptr).ChangeInSpan(CDateFieldSettings{}, end()));
    static_cast<void>(CRubyHandler(engine.Edit()).SetOverSpan(start, 1, u"ふりがな", false, 2));
    static_cast<void>(CRubyHandler(engine.Edit()).CancelInSpan(start, end()));
    static_cast<void>(CTypedFieldHandler(engine.Edit(), start, 49).CancelInSpan(end()));
    CFieldScanner after(fields, {5, 49, 50, 51, 52, 53, 54, 70});
    int32_t previous = -1;
    while (after.Next()) {
        Check(after.Position() > previous);
        previous = after.Position();
    }
    return 0;
}
