// The in-text items at the caret as the objects that describe them read and write them, over
// fields of any kind, attribute value, data and parameters, such as a damaged file holds. The
// input is a run of fields:
//   byte 0: the kind (an index into kKinds);
//   bytes 1-2: the attribute bits (an index into kFlagBits, one bit each);
//   byte 3: the data length n in units, then 2n bytes of data (little-endian units);
//   byte: the key-0 value, then a length m and m bytes of result text;
//   byte: bits 0 and 1 add a key-1 and a key-2 parameter, each with a value byte, a length and
//   that many bytes of text.
// With the caret at and behind the first fields, every item's read answers or refuses (a memo
// value read back holds no more bytes than the input gave, and its bytes are turned back into a
// value or refused), and the writes of every kind run at the first places, leaving a text whose
// fields can still be walked.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/document_button_handler.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/hyperlink_handler.h"
#include "control/fieldhandlers/index_entry_handler.h"
#include "control/fieldhandlers/leader_handler.h"
#include "control/fieldhandlers/link_fields_at_caret.h"
#include "control/fieldhandlers/memo_field_handler.h"
#include "control/fieldhandlers/memo_value.h"
#include "control/fieldhandlers/ruby_handler.h"
#include "control/fieldhandlers/variable_space_handler.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "fuzz/support/edit_engine.h"
#include "fuzz/support/field_items.h"

namespace {

using namespace vlk;
using fuzz_support::ByteInput;
using fuzz_support::Check;
using fuzz_support::FieldParam;

constexpr uint16_t kKinds[] = {5, 7, 9, 10, 11, 13, 14, 15, 17, 21, 34, 70, 72};
constexpr uint32_t kFlagBits[] = {1u << 0, 1u << 1, 1u << 3, 1u << 4, 1u << 9, 1u << 12, 1u << 20, 1u << 24};
constexpr size_t kMaxFields = 12;
constexpr size_t kMaxDataUnits = 24;
// The places the reads and the writes run at, so that one input stays quick.
constexpr size_t kReadPlaces = 8;
constexpr int32_t kWritePlaces = 3;

std::u16string TextOf(ByteInput& in, size_t most) {
    std::u16string text(in.Byte() % (most + 1), u'\0');
    for (char16_t& unit : text) unit = static_cast<char16_t>(u'あ' + in.Byte() % 80);
    return text;
}

void ReadAll(CEditPublic& edit, const CTextPos& caret) {
    CLeaderSettings leader;
    CLeaderHandler leaders(edit, caret);
    static_cast<void>(leaders.GetInfoAtCaret(leader));
    CVariableSpaceSettings space;
    CVariableSpaceHandler spaces(edit, caret);
    if (spaces.GetInfoAtCaret(space) != 0) Check(space.width >= 0 && space.width <= 0xFFFF);
    CRubySettings ruby;
    CRubyHandler rubies(edit);
    if (rubies.GetInfoAtCaret(ruby) != 0) {
        Check(ruby.reading.size() <= ruby_field::kMaxReading && ruby.baseText.size() <= ruby_field::kMaxBase);
    }
    uint32_t entry = 0;
    CIndexEntryHandler entries(edit, nullptr);
    static_cast<void>(entries.GetEntryAtCaret(entry));
    CNumberingInfo numbering;
    static_cast<void>(GetNumberingAtCaret(edit, numbering));
    int16_t number = 0;
    static_cast<void>(GetReferNumberingAtCaret(edit, number));
    static_cast<void>(GetReferPageAtCaret(edit, number));
    CFootnoteInfo footnote;
    static_cast<void>(GetFootnoteAtCaret(edit, footnote));
    static_cast<void>(IsNumberingAtCaretReferred(edit));
    CHyperLinkSettings link;
    CHyperLinkHandler links(edit, caret, nullptr);
    static_cast<void>(links.GetInfoAtCaret(link));
    CButtonSettings button;
    CDocumentButtonHandler buttons(edit, caret);
    if (buttons.GetInfoAtCaret(button) != 0) Check(button.width >= 0);
    CMemoFieldSettings memo;
    CMemoFieldHandler memos(edit, caret);
    if (memos.GetMemo(memo) != 0) {
        Check(memo.value.size() <= kMaxDataUnits * 2);
        kelto::CMacroValue value;
        static_cast<void>(memo_value::Deserialize(memo.value, value));
    }
}

void WriteAll(CEditPublic& edit, const CTextPos& caret) {
    CLeaderHandler leaders(edit, caret);
    static_cast<void>(leaders.SetInfoAtCaret({200, 0xFF, 2, 3}, 0xF));
    CVariableSpaceHandler spaces(edit, caret);
    CVariableSpaceSettings space;
    space.width = 70;
    static_cast<void>(spaces.SetInfoAtCaret(space, 0x7F));
    CRubyHandler rubies(edit);
    CRubySettings ruby;
    ruby.reading = u"よみ";
    ruby.position = 3;
    static_cast<void>(rubies.SetInfoAtCaret(ruby, 0xB));
    CHyperLinkHandler links(edit, caret, nullptr);
    static_cast<void>(links.SetInfoAtCaret({u"見出し", u"http://a/", u"b"}, 0x7));
    CMemoFieldHandler memos(edit, caret);
    CMemoFieldSettings memo{u"メモ", u"kind", {14, 'x', 0}};
    static_cast<void>(memos.SetMemo(memo, 0x7));
    CDocumentButtonHandler buttons(edit, caret);
    CButtonSettings button;
    button.caption = u"押す";
    button.width = 3;
    button.tag = u"t";
    static_cast<void>(buttons.SetInfoAtCaret(button, 0xB));
    CDocumentButtonHandler deleter(edit, caret);
    static_cast<void>(deleter.DeleteAtCaret());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static fuzz_support::EditEngine engine(u"あ");
    ByteInput in(bytes, size);
    std::u16string text = u"前";
    for (size_t n = 0; n < kMaxFields && !in.Empty(); ++n) {
        const uint16_t kind = kKinds[in.Byte() % std::size(kKinds)];
        uint32_t flags = CTextFieldAccess::kHasParams;
        const uint16_t bits = static_cast<uint16_t>(in.Byte() | (in.Byte() << 8));
        for (size_t b = 0; b < std::size(kFlagBits); ++b) {
            if ((bits >> b) & 1) flags |= kFlagBits[b];
        }
        std::u16string data(std::min<size_t>(in.Byte(), kMaxDataUnits), u'\0');
        for (char16_t& unit : data) unit = static_cast<char16_t>(in.Byte() | (in.Byte() << 8));
        FieldParam result{0, in.Byte(), TextOf(in, 8)};
        const uint8_t more = in.Byte();
        FieldParam second{1, 0x80, {}};
        FieldParam third{2, 0, {}};
        if ((more & 1) != 0) second = {1, in.Byte(), TextOf(in, 70)};
        if ((more & 2) != 0) third = {2, in.Byte(), TextOf(in, 8)};
        if ((more & 3) == 3) {
            text += fuzz_support::MakeField(kind, flags, data, {result, second, third});
        } else if ((more & 1) != 0) {
            text += fuzz_support::MakeField(kind, flags, data, {result, second});
        } else {
            text += fuzz_support::MakeField(kind, flags, data, {result});
        }
        text += u"字";
    }
    text += u"後";
    engine.SetText(text);

    CEditPublic& edit = engine.Edit();
    CDocumentModel* model = GetDocumentModel(engine.Control());
    CTextStore* body = nullptr;
    Check(model != nullptr && model->GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
    CTextFieldAccess fields(body, nullptr);
    // The places a caret stands for a field: at its start and right behind it.
    std::vector<int32_t> places;
    for (int32_t pos = 0; pos < engine.TextLength() && places.size() < kReadPlaces; ++pos) {
        if (!fields.IsFieldAt(pos)) continue;
        places.insert(places.end(), {pos, fields.SkipFieldAndParams(pos)});
    }
    int32_t written = 0;
    for (const int32_t pos : places) {
        if (pos < 0 || pos > engine.TextLength() || edit.GetCaret().MoveToCharIndexQuiet(pos) == 0) continue;
        CTextPos caret;
        edit.GetCaret().CopyPos(caret);
        ReadAll(edit, caret);
        if (written++ < kWritePlaces) {
            WriteAll(edit, caret);
            ReadAll(edit, caret);
        }
    }
    // The text the writes left can still be walked.
    for (int32_t pos = 0; pos <= engine.TextLength(); ++pos) {
        for (const FieldAround& around : FieldsAround(fields, pos)) Check(around.start < pos);
    }
    return 0;
}
