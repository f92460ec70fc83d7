// Calls of the document's proofreading interface and of the paragraph it hands out, with any
// values, over a document made from the input: a body text of control units, breaks, end marks
// and item starts whose lengths and types are whatever follows them, and as the input asks a
// footnote-area text, a header text, a layout box anchored in the body and a selected range,
// walked in the view the input picks. The input is:
//   byte 0: the number of body units n (0-255), then n bytes, each one unit of the alphabet;
//   one byte of areas: bit 0 a footnote-area text, bit 1 a header text (each: a count byte and
//   that many unit bytes), bit 2 a layout box (its text as above) anchored at the body position of the next byte,
//   bit 3 a selected range (a start and an end byte), bits 4-5 the screen type;
//   then a run of steps: byte 0 the step (below), then its operands.
// Steps: Item with a keyword (and MoveCursor, Offset), ExtendedMode, SetLogicalStartPosition,
// Delete, an edit of the body (insertion or deletion, which the history follows), a decoded
// call (support/call_arguments.h) by DISPID of the interface, the paragraph, its focus string
// (showing, replacing, ruby, hyphenations) or the focus string's hyphenations, the interface's
// document operations (caret, one unit inserted or deleted, page and line), the paragraph
// start search and the redraw of the targets, or a step of the checked strings (the focus set,
// Add, or a decoded call of the collection or an item).
// Whatever the calls, a complete paragraph has one map entry per unit plus the closing entry,
// every position in the map of a paragraph walked since the last edit lies within its text, the
// focus string's span lies within its paragraph, every tracked span (the focus string's, the
// findings') stays within its text, and Progress stays within 0..100.
#include <algorithm>
#include <cstdint>
#include <memory>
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
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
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

// The texts beside the body, made once: the footnote area (one footnote counted), the odd-page
// header and a layout box; each input writes their texts anew.
struct Areas {
    CTextStore* notes = nullptr;
    CTextStore* header = nullptr;
    int32_t box = -1;
    CTextStore* boxText = nullptr;
};

Areas MakeAreas(CVireonControl& control) {
    Areas areas;
    CDocumentModel& model = *GetDocumentModel(control);
    CDocTextStores& stores = *model.GetTextStores();
    Check(stores.GetStore(CDocTextStores::kFootnoteStoreId, areas.notes));
    CFootnoteManager* footnotes = model.GetFootnoteSettings(0);
    Check(footnotes != nullptr);
    const int16_t link = footnotes->AllocLinkId();
    Check(link >= 0 && footnotes->CreateLink(link, 0, 0, 0) == 1);
    CLayoutStyleSheet& sheet = *model.GetStyleSheet();
    CDocPageLayout layout{};
    sheet.GetDocPageLayout(layout);
    layout.HeaderFooter[CHeaderFooterRecord::kOddTop].Visible = 1;
    Check(sheet.SetDocPageLayout(layout, 1) == 1);
    sheet.GetDocPageLayout(layout);
    Check(stores.FindStore(static_cast<uint16_t>(layout.HeaderFooter[CHeaderFooterRecord::kOddTop].StoreId), areas.header));
    uint16_t boxId = 0;
    Check(stores.CreateStore(CLayoutBoxDocFrame::kTextStoreKind, boxId, areas.boxText));
    areas.box = model.GetFrameTable()->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(boxId));
    Check(areas.box >= 0);
    return areas;
}

// Replaces the text's units by a count byte and that many unit bytes of the input.
void WriteText(CTextStore& store, Reader& in) {
    if (const int32_t old = store.GetCount() - 1; old > 0) Check(store.DeleteChars(0, old) == old);
    std::u16string text(in.Byte(), u'a');
    for (char16_t& unit : text) unit = Unit(in.Byte());
    if (!text.empty()) Check(store.InsertChars(0, static_cast<int32_t>(text.size()), text.data()) == static_cast<int32_t>(text.size()));
}

// The map's positions are those of the text the paragraph was walked over: after an edit they
// are checked again once a new paragraph is handed out.
void CheckParagraph(CIPelmoIf& face, const CPelmoParagraph& paragraph, bool edited) {
    if (!paragraph.IsComplete()) return;
    CTextStore* store = face.GetStore(paragraph.GetRange().textId);
    Check(store != nullptr);
    const int32_t textLength = store->GetCount() - 1;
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
void CheckTrackedSpans(CIPelmoIf& face) {
    const CPelmoTrackedRanges* ranges = face.FindTrackedRanges();
    for (int32_t i = 0; ranges != nullptr && i < ranges->GetCount(); ++i) {
        const CPelmoTextRange& range = ranges->GetRange(i);
        CTextStore* store = face.GetStore(range.textId);
        if (store == nullptr) continue;
        const int32_t textLength = store->GetCount() - 1;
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
    static const Areas areas = MakeAreas(engine.Control());
    CEditPublic* root = GetEditRoot(engine.Control());
    if (root != nullptr) root->GetRanges().ReleaseAll();
    const uint8_t wanted = in.Byte();
    Reader empty(nullptr, 0);
    WriteText(*areas.notes, (wanted & 1) != 0 ? in : empty);
    WriteText(*areas.header, (wanted & 2) != 0 ? in : empty);
    WriteText(*areas.boxText, (wanted & 4) != 0 ? in : empty);
    static_cast<void>(engine.Layout().ResetLayout(0));
    static_cast<void>(engine.Layout().LayoutAll());
    if ((wanted & 4) != 0 && root != nullptr) {
        CEditParaCursor cursor(root->GetLayoutState());
        const int32_t at = in.Byte() % (engine.TextLength() + 1);
        if (cursor.SelectText(CDocTextStores::kBodyStoreId) != 0) static_cast<void>(cursor.InsertFrameAnchor(at, areas.box, false, true));
    }
    if ((wanted & 8) != 0 && root != nullptr) {
        const int32_t from = in.Byte() % (engine.TextLength() + 1);
        const int32_t to = in.Byte() % (engine.TextLength() + 1);
        std::unique_ptr<CRangeUnit> range = CRangeUnit::Make(*root);
        if (range != nullptr && range->BeginSpan(CRangeUnit::kTypeCharacters, 0, from, to) == 1) {
            static_cast<void>(root->GetRanges().AddRange(std::move(range)));
        }
    }
    if (CPaneManager* manager = GetPaneManager(&engine.Control())) {
        if (CViewSettings* view = manager->GetDefaultViewSettings()) view->SetScreenType(std::min((wanted >> 4) & 3, 2));
    }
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
        switch (op % 13) {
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
            case 7: {
                // The document operations over any text id and position of the texts made here.
                const auto textId = static_cast<uint16_t>(in.Byte() % 4);
                const auto pos = static_cast<int32_t>(static_cast<int8_t>(in.Byte()));
                switch (in.Byte() % 5) {
                    case 0: static_cast<void>(face.MoveCaret(textId, pos)); break;
                    case 1: edited = edited || face.InsertUnit(textId, pos, Unit(in.Byte()), true); break;
                    case 2: edited = edited || face.DeleteUnit(textId, pos, true); break;
                    case 3: static_cast<void>(face.GetPageOf(textId, pos)); break;
                    default: static_cast<void>(face.GetLineOf((pos & 1) != 0, textId, pos)); break;
                }
                break;
            }
            case 8: {
                int32_t pos = in.Byte();
                int32_t nesting = 0;
                if ((pos & 1) != 0) {
                    static_cast<void>(face.FindParagraphStart(static_cast<uint16_t>(in.Byte() % 4), pos, nesting));
                } else {
                    static_cast<void>(face.RedrawTargets());
                }
                break;
            }
            case 9:
                if (CPelmoParagraph* paragraph = face.GetParagraph()) {
                    fuzz_support::InvokeDecodedCall(paragraph->DispatchPart(), in.Byte() % 6, in, result);
                }
                break;
            case 10:
                if (CPelmoFocusString* focus = face.GetFocus()) {
                    fuzz_support::InvokeDecodedCall(focus->DispatchPart(), in.Byte() % 10, in, result);
                }
                break;
            case 11:
                if (CPelmoFocusString* focus = face.GetFocus()) {
                    if (CPelmoHyphenations* marks = focus->GetHyphenationsObject()) {
                        fuzz_support::InvokeDecodedCall(marks->DispatchPart(), in.Byte() % 6, in, result);
                    }
                }
                break;
            default: CheckedStringStep(face, in, result); break;
        }
        CheckTrackedSpans(face);
        if (CPelmoParagraph* paragraph = face.GetParagraph()) {
            CheckParagraph(face, *paragraph, edited);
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
