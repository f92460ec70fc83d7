// The page setup object's changes: each rebuilds a copy of the document page layout and stores
// it in the style sheet (an undo step of its own), then lays the document out again and redraws.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/font_setup.h"
#include "control/automation/document/page_layout_refresh.h"
#include "control/automation/document/page_setup_arguments.h"
#include "control/automation/document/page_setup_object.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/vireon_control.h"
#include "control/core/shell/wait_guidance.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/font_table.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_setup_list.h"
#include "control/styles/special_font_names.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/print/printer_info.h"
#include "platform/text/code_page_932.h"

namespace vlk {
namespace {

// The font slots of a body format, in FontSlot order, with the keys ItemValue names them by.
constexpr std::u16string_view kFontSlotKeys[] = {u"JapaneseFont", u"KanaFont", u"RomanFont", u"NumericFont"};
constexpr size_t kRomanFontSlot = static_cast<size_t>(FontSlot::kRoman);
constexpr std::u16string_view kRomanFallbackFont = u"Times New Roman";

// The longest page-number text taken.
constexpr size_t kMaxPageNumberTextUnits = 0x8000;

// A record from outside bytes keeps its lists inside their fields.
void KeepListsInBounds(CDocPageLayout& layout) {
    // The last unit is forced to NUL, so that a list filling its whole field still ends inside it.
    layout.HeadForbiddenChars[CDocPageLayout::kForbiddenCharsCapacity - 1] = u'\0';
    layout.TailForbiddenChars[CDocPageLayout::kForbiddenCharsCapacity - 1] = u'\0';
    const auto limit = static_cast<uint8_t>(CDocPageLayout::kForbiddenCharsCapacity - 1);
    // The counts come from the same outside bytes and are held to the capacity less one, which
    // leaves out the forced NUL.
    layout.HeadForbidCharCount = std::min(layout.HeadForbidCharCount, limit);
    layout.TailForbidCharCount = std::min(layout.TailForbidCharCount, limit);
}

// The style sheet makes its page-number template on first use; it is made before the template
// is read or replaced, so that a text set here is not replaced by the default afterwards.
void MakePageNumberTemplate(CDocumentModel& model) {
    if (CLayoutStyleSheet* styles = model.GetStyleSheet()) {
        static_cast<void>(styles->GetDecorationStoreId(0, CHeaderFooterRecord::kPageNumberArea));
    }
}

}  // namespace

// Writes the record to where this object's layout lives: the named entry of the page-setup list,
// or the document layout in the style sheet. It does not lay out again; callers that want that use
// RefreshDocument or Apply. A list entry needs the document's font table as well, so it cannot be
// stored without a document model.
bool CPageSetupObject::Store(const CDocPageLayout& record) {
    CDocumentModel* model = GetDocumentModel(control_);
    if (IsListEntry()) {
        return list_ != nullptr && model != nullptr && model->GetFontTable() != nullptr &&
               list_->Set(name_, record, *model->GetFontTable());
    }
    if (model == nullptr || model->GetStyleSheet() == nullptr) return false;
    return model->GetStyleSheet()->SetDocPageLayout(record, 0) != 0;
}

void CPageSetupObject::RefreshDocument() {
    // A list entry is no page of the document.
    if (!IsListEntry()) RelayOutFromCaret(control_);
}

// Turns a failed store into a macro error, for the setters that hand back no result. Reflect and
// PutInternalStyleData return the failure code instead.
void CPageSetupObject::RequireStored(bool stored) {
    if (!stored) control_.ThrowIllegalCall(kPageSetupStoreFailed);
}

// Stores the record, together with a page-number text when one is given, then refreshes the
// printer status flag and the layout. Returns 0 or kPageSetupStoreFailed; after a failure nothing
// is laid out again. A list entry is finished once it is stored.
int32_t CPageSetupObject::Apply(const CDocPageLayout& record, const std::u16string* pageNumberText) {
    // Lives until the function returns, so it spans the relayout as well as the store.
    const CWaitGuidance wait(control_);
    const bool stored = pageNumberText != nullptr ? StoreWithPageNumberText(record, *pageNumberText) : Store(record);
    if (!stored) return kPageSetupStoreFailed;
    if (IsListEntry()) return 0;
    RefreshPrinterStatusFlag(control_);
    RefreshDocument();
    return 0;
}

void CPageSetupObject::Reflect(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A copy rebuilt by __SetDocumentStyle is applied as it is, with its page-number text.
    const CDocPageLayout* layout = rebuilt_ ? record_.get() : WorkingCopy();
    if (layout == nullptr) {
        result.SetLong(kPageSetupStoreFailed);
        return;
    }
    const int32_t applied = Apply(*layout, rebuiltPageNumberText_ ? &*rebuiltPageNumberText_ : nullptr);
    // A failed store keeps the rebuilt copy and its text, so that a later Reflect can try them
    // again.
    if (applied == 0) ForgetRebuiltCopy();
    result.SetLong(applied);
}

void CPageSetupObject::GetPaperName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CDocPageLayout* layout = WorkingCopy();
    if (layout == nullptr) return;
    const std::string_view name = plat::PaperNameOfBlock(layout->PrintSetup);
    // The name is held in code page 932. Bytes that do not convert are replaced, and if the
    // conversion yields nothing the result is an empty string.
    SetStringResult(result, plat::Cp932ToUtf16(name, plat::Cp932Invalid::kReplace).value_or(u""));
}

void CPageSetupObject::PutPaperName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    auto fresh = std::make_unique<CDocPageLayout>();
    if (!LoadFreshCopy(*fresh)) return;
    // A name of no paper is passed over without an error; the error here is for a store that
    // fails.
    if (SetPaperByName(*fresh, PageSetupTextArgument(*args.GetItem(0)))) RequireStored(Store(*fresh));
}

// The text stores that the layout's store ids refer to: the list's own for a list entry, otherwise
// the document's. An id has to be looked up in the stores of its own layout.
const CDocTextStores* CPageSetupObject::LayoutStores() const {
    if (IsListEntry()) return list_ != nullptr ? &list_->Stores() : nullptr;
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? model->GetTextStores() : nullptr;
}

// Gives nullopt when there are no stores to look in, and an empty string when the store is missing
// or holds only its end unit. The difference matters to SetDocumentStyle, which compares the
// result with a new text: nullopt differs from every text, even an empty one.
std::optional<std::u16string> CPageSetupObject::PageNumberText(const CDocPageLayout& layout) const {
    const CDocTextStores* stores = LayoutStores();
    if (stores == nullptr) return std::nullopt;
    CTextStore* store = FindDecorationStore(*stores, layout.HeaderFooter[0].StoreId);
    // The store ends with its end-of-text unit, which is no part of the text.
    if (store == nullptr || store->GetCount() <= 1) return std::u16string();
    // A store with a count of 6 gives 5 units of text. A short read then cuts the string to what
    // was read, and a negative result empties it.
    std::u16string text(static_cast<size_t>(store->GetCount() - 1), u'\0');
    const int32_t read = store->GetChars(0, static_cast<int32_t>(text.size()), text.data());
    text.resize(static_cast<size_t>(std::max(read, 0)));
    return text;
}

bool CPageSetupObject::StoreWithPageNumberText(const CDocPageLayout& record, std::u16string_view text) {
    // A longer text is cut, not refused: 40000 units become 32768. The cut comes first, so it
    // holds for list entries and the document alike.
    text = text.substr(0, std::min(text.size(), kMaxPageNumberTextUnits));
    // A list entry keeps the text in its own page-number store.
    if (IsListEntry()) return Store(record) && list_->SetPageNumberText(name_, text);
    CDocumentModel* model = GetDocumentModel(control_);
    if (model == nullptr || model->GetTextStores() == nullptr) return false;
    MakePageNumberTemplate(*model);
    // The text goes in through a store of its own, which the style sheet copies into the
    // page-number record's store when it takes the record.
    CDocTextStores& stores = *model->GetTextStores();
    uint16_t id = 0;
    CTextStore* store = nullptr;
    if (!stores.CreateStore(kDecorationStoreKind, id, store)) return false;
    const auto length = static_cast<int32_t>(text.size());
    // Anything short of a full insert counts as a failure, and the record is then not stored.
    bool stored = store->InsertChars(0, length, text.data()) == length;
    if (stored) {
        // The caller's record is left alone; only this copy points at the temporary store.
        auto withText = std::make_unique<CDocPageLayout>(record);
        withText->HeaderFooter[0].StoreId = static_cast<int16_t>(id);
        stored = Store(*withText);
    }
    // Has to come after Store, which takes the text from this store. It runs after a failure too,
    // so that no temporary store is left in the document.
    static_cast<void>(stores.DeleteStore(id));
    return stored;
}

void CPageSetupObject::GetPageNumberDecoration(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CDocumentModel* model = GetDocumentModel(control_);
    if (model == nullptr) return;
    // Made before the working copy is fetched, because the text is found through the store id in
    // the layout.
    MakePageNumberTemplate(*model);
    const CDocPageLayout* layout = WorkingCopy();
    if (layout == nullptr) return;
    const std::optional<std::u16string> text = PageNumberText(*layout);
    // Without stores, or with an empty text, the result is left unset.
    if (text && !text->empty()) SetStringResult(result, *text);
}

void CPageSetupObject::PutPageNumberDecoration(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    auto fresh = std::make_unique<CDocPageLayout>();
    if (!LoadFreshCopy(*fresh)) return;
    RequireStored(StoreWithPageNumberText(*fresh, PageSetupTextArgument(*args.GetItem(0))));
    RefreshDocument();
}

// Gives the layout's byte image as an array with one byte per slot, from index 0.
// PutRegRecordStyle and PutInternalStyleData take such an array back through LayoutFromBytes. The
// result stays unset when there is no working copy or the image cannot be written.
void CPageSetupObject::GetRegRecordStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CDocPageLayout* layout = WorkingCopy();
    if (layout == nullptr) return;
    std::vector<uint8_t> image(CDocPageLayout::kSize);
    if (!layout->WriteTo(image)) return;
    result.MakeArray();
    kelto::MacroArray& array = *result.GetArray();
    for (size_t i = 0; i < image.size(); ++i) array.Slot(static_cast<int32_t>(i)).SetByte(image[i]);
}

// Builds a layout from an array of exactly kSize bytes. A wrong count, a key that is not an
// integer, a value outside -128 to 255 or an image that ReadFrom refuses raises an invalid-call
// error. Null comes back only when the object's own layout cannot be loaded, and both callers test
// for it.
std::unique_ptr<CDocPageLayout> CPageSetupObject::LayoutFromBytes(const kelto::CMacroValue& value) {
    const kelto::MacroArray* array = value.GetArray();
    if (array == nullptr || array->Count() != CDocPageLayout::kSize) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    std::vector<uint8_t> image;
    image.reserve(CDocPageLayout::kSize);
    bool bytesOnly = true;
    array->ForEach([&](const kelto::MacroArray::Key& key, const kelto::CMacroValue& element) {
        // The runtime's bytes are signed: -128 to -1 stand for 128 to 255.
        const int32_t byte = std::holds_alternative<int32_t>(key) ? element.ToLong() : INT32_MIN;
        // The INT32_MIN put in for a key that is not an integer fails this range test, so one
        // check covers both cases. Once false, the flag stays false.
        bytesOnly = bytesOnly && byte >= INT8_MIN && byte <= UINT8_MAX;
        // The cast brings both forms together: -56 and 200 each give the byte 200. A refused value
        // is pushed too, but the image is then never read.
        image.push_back(static_cast<uint8_t>(byte));
    });
    auto layout = std::make_unique<CDocPageLayout>();
    if (!bytesOnly || !layout->ReadFrom(image)) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    KeepListsInBounds(*layout);
    // The decoration texts stay the document's own: store ids from outside could name any text
    // of the document (the body among them), whose text would become the page-number template.
    auto own = std::make_unique<CDocPageLayout>();
    if (!LoadFreshCopy(*own)) return nullptr;
    for (size_t area = 0; area < std::size(layout->HeaderFooter); ++area) {
        layout->HeaderFooter[area].StoreId = own->HeaderFooter[area].StoreId;
    }
    layout->PageNumberStoreId = own->PageNumberStoreId;
    return layout;
}

// Answers 1 or 0 and only stores the layout, whereas PutInternalStyleData goes through Apply and
// answers with its code.
void CPageSetupObject::PutRegRecordStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::unique_ptr<CDocPageLayout> layout = LayoutFromBytes(*args.GetItem(0));
    result.SetLong(layout != nullptr && Store(*layout) ? 1 : 0);
}

void CPageSetupObject::PutInternalStyleData(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::unique_ptr<CDocPageLayout> layout = LayoutFromBytes(*args.GetItem(0));
    result.SetLong(layout != nullptr ? Apply(*layout) : kPageSetupStoreFailed);
}

// Gives back the names of the four body fonts under their slot keys. The other keys that
// PutItemValue accepts are not in this array.
void CPageSetupObject::GetItemValue(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    auto fresh = std::make_unique<CDocPageLayout>();
    if (!LoadFreshCopy(*fresh)) return;
    CDocumentModel* model = GetDocumentModel(control_);
    const CFontTable* fonts = model != nullptr ? model->GetFontTable() : nullptr;
    result.MakeArray();
    kelto::MacroArray& array = *result.GetArray();
    for (size_t slot = 0; slot < std::size(kFontSlotKeys); ++slot) {
        SetStringResult(array.Slot(std::u16string(kFontSlotKeys[slot])), StyledFontNameOfId(fonts, fresh->Body.FontIds[slot]));
    }
}

// Changes only the settings whose keys are in the array; an argument that is no array is ignored
// without an error. All changes go into one fresh copy, so the document is stored and laid out
// once.
void CPageSetupObject::PutItemValue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::MacroArray* items = args.GetItem(0)->GetArray();
    auto fresh = std::make_unique<CDocPageLayout>();
    if (items == nullptr || !LoadFreshCopy(*fresh)) return;
    const auto item = [items](std::u16string_view key) { return items->Find(std::u16string(key)); };
    if (const kelto::CMacroValue* head = item(u"HeadForbiddenChar")) {
        SetForbiddenChars(fresh->HeadForbiddenChars, PageSetupTextArgument(*head));
    }
    if (const kelto::CMacroValue* tail = item(u"TailForbiddenChar")) {
        SetForbiddenChars(fresh->TailForbiddenChars, PageSetupTextArgument(*tail));
    }
    // Counted from 1 by the caller and from 0 in the layout: 3 is stored as 2, and 0 is held at 0.
    if (const kelto::CMacroValue* base = item(u"BasePosition")) fresh->Body.BasePosition = HeldToPageSetupByte(base->ToLong() - 1);
    if (const kelto::CMacroValue* indent = item(u"IndentColumn")) {
        // Both entries take the same column, as they do in SetDocumentStyle, and have to stay
        // equal.
        fresh->Body.AreaValues28[0] = indent->ToLong();
        fresh->Body.AreaValues28[2] = indent->ToLong();
    }
    CDocumentModel* model = GetDocumentModel(control_);
    CFontTable* fonts = model != nullptr ? model->GetFontTable() : nullptr;
    for (size_t slot = 0; slot < std::size(kFontSlotKeys); ++slot) {
        const kelto::CMacroValue* name = item(kFontSlotKeys[slot]);
        if (name == nullptr) continue;
        // When no font id is found, the slot keeps its font and the remaining items still apply.
        if (const std::optional<int16_t> id = FontIdForSlot(fonts, static_cast<FontSlot>(slot), PageSetupTextArgument(*name))) {
            fresh->Body.FontIds[slot] = *id;
        }
    }
    RequireStored(Apply(*fresh) == 0);
}

void CPageSetupObject::SetDocumentFootNote(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    auto fresh = std::make_unique<CDocPageLayout>();
    if (!LoadFreshCopy(*fresh)) return;
    fresh->FootNote = HeldToPageSetupByte(args.GetItem(0)->ToShort());
    // Millimetres become hundredths, so 5.5 is stored as 550.
    fresh->FootNoteMargin = MillimetresToHundredths(args.GetItem(1)->ToDouble());
    // Position and numbering are given from 1 and stored from 0: 2 becomes 1, and 0 is held at 0.
    fresh->FootNotePosition = HeldToPageSetupByte(args.GetItem(2)->ToShort() - 1);
    fresh->FootNoteNumber = HeldToPageSetupByte(args.GetItem(3)->ToShort() - 1);
    RequireStored(Store(*fresh));
    RefreshDocument();
}

void CPageSetupObject::SetDocumentOption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    auto fresh = std::make_unique<CDocPageLayout>();
    if (!LoadFreshCopy(*fresh)) return;
    const bool autoExpand = args.GetItem(0)->ToBool();
    const bool romanFollowsJapanese = args.GetItem(1)->ToBool();
    const bool parenOverlap = args.GetItem(2)->ToBool();
    const bool packing = args.GetItem(3)->ToBool();
    fresh->PackingMode = packing ? kPackingOn : 0;
    fresh->DocFlag4359 = parenOverlap ? 1 : 0;
    // The overlap is spread over several bytes that have to change together: on gives DocFlag4359
    // 1 and the three parenthesis bytes 0, off gives 0 and 2.
    const uint8_t parenBytes = parenOverlap ? 0 : kParenOverlapOffValue;
    fresh->ParenOverlapOff = parenBytes;
    fresh->DocFlag4879 = parenBytes;
    fresh->DocFlag4880 = parenBytes;
    fresh->AutoExpand = autoExpand ? 1 : 0;
    // A reference into the fresh copy, so the assignments below reach the record that Apply
    // stores.
    int16_t& roman = fresh->Body.FontIds[kRomanFontSlot];
    if (romanFollowsJapanese) {
        roman = kAsJapaneseFontId;
    } else if (roman == kAsJapaneseFontId) {
        CDocumentModel* model = GetDocumentModel(control_);
        // Reached only when the Roman font was following the Japanese one, so a Roman font chosen
        // for itself survives the option being off. If the fallback has no id, the slot goes on
        // following.
        if (const std::optional<int16_t> id =
                FontIdForSlot(model != nullptr ? model->GetFontTable() : nullptr, FontSlot::kRoman, kRomanFallbackFont)) {
            roman = *id;
        }
    }
    RequireStored(Apply(*fresh) == 0);
}

}  // namespace vlk
