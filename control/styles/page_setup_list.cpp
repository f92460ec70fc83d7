/*
 * Keeps named page layouts whose decoration stores and fonts belong to the list itself. Layouts
 * enter through AddDefault, Set or Load and are handed out by Get or Save. Get and Set translate
 * font ids between the list's table and the document's, and Set leaves the entry's store ids
 * alone. Load and Save pass this object to the style-file functions, while LoadStyles and
 * SaveStyles move the fonts and layouts to or from a storage.
 */
#include "control/styles/page_setup_list.h"

#include <climits>
#include <memory>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/file_results.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/document_view_styles.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_font_translation.h"
#include "control/styles/style_file_transfer.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

namespace fr = file_result;

// The style kind of the document layouts in a style file.
constexpr uint32_t kDocumentLayoutsKind = 1;

}  // namespace

CPageSetupList::CPageSetupList() : layouts_(Stores()) {}

CPageSetupList::~CPageSetupList() = default;

int32_t CPageSetupList::AddDefault(std::u16string_view name) {
    // A name that is empty or longer than 32 units gives kNoMemory, the same result as a failed
    // allocation.
    if (name.empty() || name.size() > kMaxNameLength) return kNoMemory;
    if (layouts_.FindByName(name) != nullptr) return kNameTaken;
    std::unique_ptr<CDocLayoutEntry> entry;
    try {
        entry = std::make_unique<CDocLayoutEntry>();
        entry->name = name;
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    CDocPageLayout& layout = entry->record;
    ResetDocPageLayout(layout, 1, 1, 1);
    CDocTextStores& stores = layouts_.GetTextStores();
    uint16_t pageNumberStore = 0;
    CTextStore* store = nullptr;
    const bool made = stores.CreateStore(kDecorationStoreKind, pageNumberStore, store);
    // Recorded at once, so that the release below can find this store if the header and footer
    // stores then fail.
    if (made) layout.PageNumberStoreId = static_cast<int16_t>(pageNumberStore);
    // The header and footer stores are tried only after the page-number store was made. The entry
    // is not in the list yet, so its stores have to be released here.
    if (!made || CreateHeaderFooterStores(layout.HeaderFooter, stores) == 0) {
        CDocLayoutList::ReleaseLayoutStores(layout, stores);
        return kNoMemory;
    }
    const int32_t added = layouts_.AddDocLayout(std::move(entry));
    // A failure other than a taken name is reported as kNoMemory.
    return added == 0 ? 0 : added == kNameTaken ? kNameTaken : kNoMemory;
}

bool CPageSetupList::Get(std::u16string_view name, CDocPageLayout& out, CFontTable& documentFonts) const {
    const CDocLayoutEntry* entry = layouts_.FindByName(name);
    if (entry == nullptr) return false;
    CopyDocPageLayout(out, entry->record);
    // Translation works on the caller's copy, from the list's table to the document's; the entry
    // keeps its own ids.
    TranslateLayoutFonts(out, Fonts(), documentFonts);
    return true;
}

bool CPageSetupList::Set(std::u16string_view name, const CDocPageLayout& record, const CFontTable& documentFonts) {
    CDocLayoutEntry* entry = layouts_.FindByName(name);
    if (entry == nullptr) return false;
    CDocPageLayout& layout = entry->record;
    // The entry's store ids are set aside before the copy and put back after it. The record's ids
    // name stores of its own source, and keeping them would cut the entry off from its texts.
    int16_t storeIds[CHeaderFooterRecord::kAreaCount];
    for (size_t area = 0; area < std::size(storeIds); ++area) storeIds[area] = layout.HeaderFooter[area].StoreId;
    const int16_t pageNumberStore = layout.PageNumberStoreId;
    CopyDocPageLayout(layout, record);
    // The opposite direction to Get: from the document's table into the list's.
    TranslateLayoutFonts(layout, documentFonts, Fonts());
    for (size_t area = 0; area < std::size(storeIds); ++area) layout.HeaderFooter[area].StoreId = storeIds[area];
    layout.PageNumberStoreId = pageNumberStore;
    return true;
}

bool CPageSetupList::SetPageNumberText(std::u16string_view name, std::u16string_view text) {
    const CDocLayoutEntry* entry = layouts_.FindByName(name);
    CTextStore* store =
        entry != nullptr ? FindDecorationStore(Stores(), entry->record.HeaderFooter[CHeaderFooterRecord::kPageNumberArea].StoreId)
                         : nullptr;
    // The store counts in int32_t, so a longer text is refused before its size is cast.
    if (store == nullptr || text.size() > static_cast<size_t>(INT32_MAX)) return false;
    // The new text goes in before the old one goes, so that a text that cannot go in leaves the
    // old one (a store of no control's journal deletes without allocating). The store ends with
    // its end-of-text unit, which stays.
    const int32_t old = store->GetCount() - 1;
    const auto length = static_cast<int32_t>(text.size());
    // With "- ? -" in the store GetCount gives 6 and old is 5; the new text "?" goes in at 0, then
    // 5 units are deleted from position 1. An empty text skips the insertion and only deletes.
    if (length > 0 && store->InsertChars(0, length, text.data()) != length) return false;
    return old <= 0 || store->DeleteChars(length, old) == old;
}

int32_t CPageSetupList::Rename(std::u16string_view name, std::u16string_view newName) {
    CDocLayoutEntry* entry = layouts_.FindByName(name);
    if (entry == nullptr) return kNoEntry;
    const CDocLayoutEntry* holder = layouts_.FindByName(newName);
    // Finding the entry itself is no clash, so renaming it to the name it already has succeeds.
    if (holder != nullptr && holder != entry) return kNameTaken;
    try {
        // A failed assignment leaves the string unchanged, so the entry keeps its old name.
        entry->name = newName;
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    return 0;
}

uint16_t CPageSetupList::Load(std::u16string_view path) {
    Clear();
    const uint16_t loaded = ReadStyleFile(*this, path, u"", kDocumentLayoutsKind);
    // A failure can come after some layouts or fonts were read, so the list is emptied a second
    // time.
    if (loaded != fr::kOk) Clear();
    return loaded;
}

uint16_t CPageSetupList::Save(std::u16string_view path) { return WriteStyleFile(*this, path, u"", kDocumentLayoutsKind); }

uint16_t CPageSetupList::LoadStyles(plat::IStorage* storage, uint32_t styleKind, int32_t) {
    if (styleKind != kDocumentLayoutsKind) return fr::kNotSupported;
    // The list was emptied before the load: its table becomes the file's.
    if (!ReadFonts(storage)) return fr::kGeneralFailure;
    return LoadDocumentViewStyles(storage, layouts_) == engine_result::kOk ? fr::kOk : fr::kGeneralFailure;
}

uint16_t CPageSetupList::SaveStyles(plat::IStorage* storage, uint32_t styleKind) {
    if (styleKind != kDocumentLayoutsKind) return fr::kNotSupported;
    if (SaveDocumentViewStyles(storage, layouts_) != engine_result::kOk) return fr::kGeneralFailure;
    // Used marks are rebuilt from the layouts now in the list before the font table is saved, so
    // that marks left from an earlier save do not count.
    Fonts().ClearUsedMarks(0);
    for (size_t index = 0; index < layouts_.GetCount(); ++index) {
        static_cast<void>(Fonts().MarkPageLayoutFonts(layouts_.At(index).record));
    }
    return Fonts().Save(storage) == 1 ? fr::kOk : fr::kGeneralFailure;
}

}  // namespace vlk
