// Calls of the document's proofreading interface and of the paragraph it hands out, with any
// values, over a body text made from the input: control units, breaks, end marks and item starts
// whose lengths and types are whatever follows them. The input is:
//   byte 0: the number of text units n (0-255), then n bytes, each one unit of the alphabet;
//   then a run of steps: byte 0 the step (below), then its operands.
// Steps: Item with a keyword (and MoveCursor, Offset), ExtendedMode, SetLogicalStartPosition,
// Delete, an edit of the body (insertion or deletion, which the history follows), a decoded
// call (support/call_arguments.h) by DISPID of the interface, the paragraph, its focus string
// (showing, replacing, ruby, hyphenations) or the focus string's hyphenations, or a step of the
// checked strings (the focus set, Add, or a decoded call of the collection or an item).
// Whatever the calls, a complete paragraph has one map entry per unit plus the closing entry,
// every position in the map of a paragraph walked since the last edit lies within the text, the
// focus string's span lies within its paragraph, every tracked span (the focus string's, the
// findings') stays within the text, and Progress stays within 0..100.
#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/proofread/pelmo_checked_string_item.h"
#include "control/automation/proofread/pelmo_checked_strings.h"
#include "control/automation/proofread/pelmo_focus.h"
#include "control/automation/proofread/pelmo_hyphenations.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/automation/proofread/pelmo_paragraph.h"
#include "control/automation/proofread/pelmo_tracked_ranges.h"
#include "fuzz/support/decoded_call.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;
using fuzz_support::Check;
using fuzz_support::Reader;

constexpr size_t kMaxSteps = 48;
constexpr char16_t kAlphabet[] = {
    u'a', u'b', u'漢', 0x3000, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x00AD, 0x00E9, 0x0002,
    0x0004, 0x001C, 0x001E, 0x0001, 0x0000, 0x0030, 0x0005, 0x0010, 0x0020, 0x0080, 0x0200,
};
constexpr const char16_t* kKeywords[] = {u"Start", u"Next", u"Current", u"LogicalStart", u"Cursor", u"Undo", u"?"};

char16_t Unit(uint8_t byte) { return kAlphabet[byte % (sizeof(kAlphabet) / sizeof(kAlphabet[0]))]; }

void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    static_cast<void>(fuzz_support::InvokeCall(part, part.GetDispidOfName(name), flags, args, result));
}

kelto::CDispatchPart* Proofread(kelto::CDispatchPart& document) {
    kelto::CMacroArgs none(0);
    kelto::CMacroValue object;
    Call(document, u"Proofread", kelto::invoke_flag::kPropertyGet, none, object);
    return static_cast<kelto::CDispatchPart*>(object.GetObject());
}

// The map's positions are those of the text the paragraph was walked over: after an edit they
// are checked again once a new paragraph is handed out.
void CheckParagraph(const CPelmoParagraph& paragraph, int32_t textLength, bool edited) {
    if (!paragraph.IsComplete()) return;
    Check(paragraph.GetMap().size() == static_cast<size_t>(paragraph.GetLengthValue()) + 1);
    if (edited) return;
    for (const CPelmoCharEntry& entry : paragraph.GetMap()) {
        Check(entry.start >= -1 && entry.start <= textLength + 1);
        Check(entry.end >= -1 && entry.end <= textLength + 1);
    }
}

// A finding of the engine: the focus set over the paragraph, Add with any handle and context
// lengths, or a decoded call of the collection or of one of its items.
void CheckedStringStep(CIPelmoIf& face, Reader& in, kelto::CMacroValue& result) {
    CPelmoCheckedStrings* strings = face.GetCheckedStrings();
    CPelmoFocusString* focus = face.GetFocus();
    if (strings == nullptr || focus == nullptr) return;
    switch (in.Byte() % 4) {
        case 0: {
            const int32_t length = face.GetParagraph()->GetLengthValue();
            static_cast<void>(focus->SetOffset(in.Byte() % (length + 1)));
            static_cast<void>(focus->SetLength(in.Byte() % (length + 1)));  // refused past the paragraph
            break;
        }
        case 1: {
            const int32_t handle = static_cast<int8_t>(in.Byte());
            const int32_t before = static_cast<int8_t>(in.Byte()) * 2;
            strings->AddItem(handle, before, in.Byte());
            break;
        }
        case 2: fuzz_support::InvokeDecodedCall(strings->DispatchPart(), in.Byte() % 6, in, result); break;
        default:
            if (CPelmoCheckedStringItem* item = strings->Items().GetAt(in.Byte() % (strings->Items().GetCount() + 1))) {
                fuzz_support::InvokeDecodedCall(item->DispatchPart(), in.Byte() % 12, in, result);
            }
            break;
    }
}

// Every tracked span lies in its text (or has lost its text: start or end -1) whatever the edits.
void CheckTrackedSpans(CIPelmoIf& face, int32_t textLength) {
    const CPelmoTrackedRanges* ranges = face.FindTrackedRanges();
    for (int32_t i = 0; ranges != nullptr && i < ranges->GetCount(); ++i) {
        const CPelmoTextRange& range = ranges->GetRange(i);
        if (range.textId != 0) continue;
        Check(range.start >= -1 && range.start <= textLength);
        Check(range.end == -1 || (range.start <= range.end && range.end <= textLength));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::EditEngine engine(u"");
    static CVireonDocument* const documentObject = new CVireonDocument(engine.Control());
    static const plat::ComPtr<kelto::CDispatchPart> document = kelto::AdoptDispatch(documentObject);
    Reader in(data, size);
    // The body is written straight into its store and laid out: the walk reads the units, the
    // focus string's document actions the layout.
    CTextStore& body = engine.Body();
    std::u16string text(in.Byte(), u'a');
    for (char16_t& unit : text) unit = Unit(in.Byte());
    engine.SetText(text);
    engine.Edit().SyncViewState();

    kelto::CDispatchPart* proofread = Proofread(*document);
    Check(proofread != nullptr);
    CIPelmoIf& face = *documentObject->FindProofread();
    kelto::CMacroArgs none(0);
    kelto::CMacroValue ignored;
    Call(*proofread, u"Delete", kelto::invoke_flag::kMethod, none, ignored);

    bool edited = false;
    for (size_t step = 0; step < kMaxSteps && !in.Empty(); ++step) {
        const uint8_t op = in.Byte();
        kelto::CMacroValue result;
        switch (op % 11) {
            case 0:
            case 1: {
                kelto::CMacroArgs args(3);
                kelto::CMacroString keyword;
                keyword.AssignWide(kKeywords[in.Byte() % (sizeof(kKeywords) / sizeof(kKeywords[0]))]);
                args.GetItemAt(0)->SetString(keyword);
                args.GetItemAt(0)->TakeOwnership();
                args.GetItemAt(1)->SetBool(in.Byte() & 1);
                args.GetItemAt(2)->SetLong(static_cast<int8_t>(in.Byte()));
                Call(*proofread, u"Item", kelto::invoke_flag::kMethod, args, result);
                if (result.GetType() == kelto::macro_type::kObject) edited = false;
                break;
            }
            case 2: {
                kelto::CMacroArgs args(1);
                args.GetItemAt(0)->SetLong(static_cast<int8_t>(in.Byte()));
                Call(*proofread, u"ExtendedMode", kelto::invoke_flag::kPropertyPut, args, result);
                break;
            }
            case 3: {
                kelto::CMacroArgs args(1);
                args.GetItemAt(0)->SetLong(in.Word());
                Call(*proofread, u"SetLogicalStartPosition", kelto::invoke_flag::kMethod, args, result);
                break;
            }
            case 4: {
                edited = true;
                const int32_t length = engine.TextLength();
                const int32_t pos = length > 0 ? in.Byte() % (length + 1) : 0;
                if ((in.Byte() & 1) != 0 && pos < length) {
                    static_cast<void>(body.DeleteChars(pos, 1 + in.Byte() % 4));
                } else {
                    const char16_t units[2] = {Unit(in.Byte()), Unit(in.Byte())};
                    static_cast<void>(body.InsertChars(pos, 2, units));
                }
                Check(engine.Layout().ResetLayout(0) == 1 && engine.Layout().LayoutAll() == 1);
                engine.Edit().SyncViewState();
                break;
            }
            case 5: Call(*proofread, u"Delete", kelto::invoke_flag::kMethod, none, result); break;
            case 6: fuzz_support::InvokeDecodedCall(*proofread, in.Byte() % 9, in, result); break;
            case 7:
                if (CPelmoParagraph* paragraph = face.GetParagraph()) {
                    fuzz_support::InvokeDecodedCall(paragraph->DispatchPart(), in.Byte() % 6, in, result);
                }
                break;
            case 8:
                if (CPelmoFocusString* focus = face.GetFocus()) {
                    fuzz_support::InvokeDecodedCall(focus->DispatchPart(), in.Byte() % 10, in, result);
                }
                break;
            case 9:
                if (CPelmoFocusString* focus = face.GetFocus()) {
                    if (CPelmoHyphenations* marks = focus->GetHyphenationsObject()) {
                        fuzz_support::InvokeDecodedCall(marks->DispatchPart(), in.Byte() % 6, in, result);
                    }
                }
                break;
            default: CheckedStringStep(face, in, result); break;
        }
        CheckTrackedSpans(face, engine.TextLength());
        if (CPelmoParagraph* paragraph = face.GetParagraph()) {
            CheckParagraph(*paragraph, engine.TextLength(), edited);
            if (const CPelmoFocusString* focus = paragraph->GetFocus(); focus != nullptr && paragraph->IsComplete()) {
                Check(focus->GetOffsetValue() >= 0 && focus->GetLengthValue() >= 0);
                Check(focus->GetOffsetValue() + focus->GetLengthValue() <= paragraph->GetLengthValue());
            }
        }
        kelto::CMacroValue progress;
        Call(*proofread, u"Progress", kelto::invoke_flag::kPropertyGet, none, progress);
        Check(progress.ToLong() >= 0 && progress.ToLong() <= 100);
    }
    return 0;
}
