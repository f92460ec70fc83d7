// Checks and then pastes arbitrary bytes as a transfer document at the caret of a fresh engine.
// The check changes nothing; a paste either succeeds or refuses with a code (the check's, when
// the check refused), and a refused paste leaves the body and footnote texts and the frames as
// they were.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_reader.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "fuzz/support/fixed_document_environment.h"

namespace {

using namespace vlk;

// Copies a store's whole text for comparison. A missing store or a short read aborts, so two
// snapshots cannot match merely because both failed.
std::u16string UnitsOf(CEditPublic& root, uint16_t textId) {
    CTextStore* store = nullptr;
    if (!root.GetTextStores()->GetStore(textId, store) || store == nullptr) std::abort();
    std::u16string units(static_cast<size_t>(store->GetCount()), u'\0');
    if (store->GetChars(0, store->GetCount(), units.data()) != store->GetCount()) std::abort();
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::UseFixedDocumentEnvironment();
    CVireonControl control;
    HeadlessUndoSite site{control};
    if (CreateEngine(control, site) != 1) std::abort();
    CEditPublic* root = GetEditRoot(control);
    CTextStore* body = nullptr;
    const std::u16string text = u"ab\ncd";
    // The order matters: the store is found before it is written to, and the text goes in before
    // the layout is reset and run. The first step that fails skips the rest and aborts, since the
    // input has not been used yet.
    if (root == nullptr || !root->GetTextStores()->GetStore(CDocTextStores::kBodyStoreId, body) ||
        body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) != static_cast<int32_t>(text.size()) ||
        GetLayoutManager(control)->ResetLayout(0) != 1 || GetLayoutManager(control)->LayoutAll() != 1) {
        std::abort();
    }
    root->SyncViewState();
    static_cast<void>(root->GetCaret().MoveToCharIndex(1, 0, 0));  // where it lands does not matter
    // The snapshots are taken after the text, layout and caret are set up, so that a later
    // difference can come from the check or the paste alone.
    const std::u16string bodyBefore = UnitsOf(*root, CDocTextStores::kBodyStoreId);
    const std::u16string notesBefore = UnitsOf(*root, CDocTextStores::kFootnoteStoreId);
    const CDocFrameTable* frames = GetLayoutManager(control)->GetFrameTable();
    if (frames == nullptr) std::abort();
    const int32_t framesBefore = frames->GetLiveFrameCount();
    // Reads the texts afresh at each call and compares them unit by unit; frames are compared by
    // their live count.
    const auto unchanged = [&] {
        return UnitsOf(*root, CDocTextStores::kBodyStoreId) == bodyBefore &&
               UnitsOf(*root, CDocTextStores::kFootnoteStoreId) == notesBefore &&
               frames->GetLiveFrameCount() == framesBefore;
    };
    const std::span<const uint8_t> bytes(data, size);
    // The paste takes no position and works at the caret, so the check is given the caret's own
    // place, with text id and index set explicitly, to make the two results comparable.
    CTextPos place;
    root->GetCaret().CopyPos(place);
    place.TextId = static_cast<uint16_t>(root->GetCaret().GetTextId());
    place.CharIndex = root->GetCaret().GetCharIndex();
    const int32_t checked = CheckTransferDocument(root, bytes, place);
    if (!unchanged()) std::abort();
    const int32_t result = PasteTransferDocument(root, bytes, 2);
    if (result != transfer_code::kOk && !unchanged()) std::abort();
    // A refusal by the check must come back from the paste as the same code. The reverse is
    // allowed: the check may pass and the paste still refuse, as long as the document is
    // unchanged.
    if (checked != transfer_code::kOk && result != checked) std::abort();
    // The engine was created with the site, and locals are destroyed in reverse order, the site
    // before the control, so the engine is taken down while both still exist.
    control.DestroyEngine();
    return 0;
}
