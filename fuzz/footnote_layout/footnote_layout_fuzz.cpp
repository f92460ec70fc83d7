// Lays out a document whose footnotes come from arbitrary bytes: the "FootnoteLink" stream's
// records (chains that may be broken, run in a circle or name footnotes that do not exist),
// references to any footnote identifier and footnote texts of any length. The input: byte 0
// the continuation switch (bit 0), bytes 1-2 the length of the link records (16-bit
// big-endian), the records, then pairs of bytes that each make a paragraph: its length and
// whether it ends with a reference, and the identifier the reference names with the length of
// a footnote text. Whatever the bytes, the layout reaches the end of the text, every footnote
// box shows lines of the footnote text in order, and each continued part follows the one before
// it on a later page.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/registry/registry.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"

namespace {

using namespace vlk;

constexpr size_t kHeaderBytes = 3;
constexpr size_t kMaxParagraphs = 200;

void Check(bool condition) {
    if (!condition) std::abort();
}

struct Environment {
    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuring{fonts};
    plat::ScopedFontService fontScope{fonts};
    plat::ScopedMeasuringService measuringScope{measuring};
    plat::Registry registry;
    Environment() { plat::InstallRegistry(&registry); }
};

// Every footnote box of the pages: lines of the footnote text, and parts chained forward.
void CheckBoxes(const CALayoutManager& manager, CAAreaLayout* area) {
    for (int32_t page = 0; manager.GetPage(page) != nullptr; ++page) {
        for (const auto& object : manager.GetPage(page)->MainList) {
            if (object->Kind() != layout_kind::kFootnote || object->GetLastLine() < 0) continue;
            Check(area != nullptr && object->GetAreaLayout() == area);
            Check(object->GetFirstLine() <= object->GetLastLine());
            Check(object->GetLastLine() < area->Table().LineCount());
            if (const CALayoutObject* next = object->GetNext()) {
                Check(next->GetPrev() == object.get());
                Check(manager.GetPageOfObject(next) > page);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Environment environment;
    if (size < kHeaderBytes) return 0;
    const std::span<const uint8_t> input(data, size);
    const size_t linkBytes = std::min<size_t>((data[1] << 8) | data[2], size - kHeaderBytes);

    CVireonControl control;
    HeadlessUndoSite site{control};
    Check(CreateEngine(control, site) == 1);
    CDocumentModel* model = GetDocumentModel(control);
    CLayoutStyleSheet* sheet = model->GetStyleSheet();
    CDocPageLayout layout{};
    Check(sheet->GetDocPageLayout(layout) == 1);
    layout.FootNotePosition = 1;
    layout.FootNote = data[0] & 1;
    layout.FootNoteMargin = 300;
    Check(sheet->SetDocPageLayout(layout, 0) == 1);

    CFootnoteManager* footnotes = model->GetFootnoteSettings(0);
    CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    CTextStore* notes = nullptr;
    Check(footnotes != nullptr && body != nullptr &&
          model->GetTextStores()->GetStore(CDocTextStores::kFootnoteStoreId, notes) && notes != nullptr);
    // Bad records give the stream's refusal and leave the table as it was.
    const int32_t loaded = footnotes->LoadLinkBytes(input.subspan(kHeaderBytes, linkBytes));
    Check(loaded == 1 || loaded == -2 || loaded == -21);

    CTextFieldAccess fields(body, model);
    std::u16string noteText;
    const std::span<const uint8_t> pieces = input.subspan(kHeaderBytes + linkBytes);
    for (size_t at = 0; at + 1 < pieces.size() && at / 2 < kMaxParagraphs; at += 2) {
        const uint8_t shape = pieces[at];
        const uint8_t id = pieces[at + 1];
        std::u16string text;
        for (int32_t i = 0; i < 1 + (shape & 0x3F); ++i) text.push_back(static_cast<char16_t>(u'亜' + (at + i) % 60));
        Check(body->InsertChars(body->GetCount() - 1, static_cast<int32_t>(text.size()), text.data()) ==
              static_cast<int32_t>(text.size()));
        if ((shape & 0x40) != 0) {
            const std::array<char16_t, 2> word{static_cast<char16_t>(id & 0x1F), 0};
            const char16_t shown = u'*';
            (void)fields.InsertField(body->GetCount() - 1, CFootnoteManager::kMarkKind,
                                     CTextFieldAccess::kShowsParamText | CTextFieldAccess::kComputedResult |
                                         CTextFieldAccess::kHasParams,
                                     static_cast<uint16_t>(id & 0x1F), word.data(), 2, 0, CTextFieldAccess::kVisibleParam,
                                     1, &shown, nullptr, nullptr);
            noteText.append(static_cast<size_t>(1 + (id >> 5) * 40), u'注');
            noteText.push_back(u'\r');
        }
        const char16_t end = (shape & 0x80) != 0 ? u'\f' : u'\n';
        Check(body->InsertChars(body->GetCount() - 1, 1, &end) == 1);
    }
    if (!noteText.empty()) {
        Check(notes->InsertChars(0, static_cast<int32_t>(noteText.size()), noteText.data()) ==
              static_cast<int32_t>(noteText.size()));
    }

    CALayoutManager* manager = GetLayoutManager(control);
    Check(manager != nullptr && manager->ResetLayout(0) == 1);
    Check(manager->LayoutAll() == 1);
    Check(manager->IsMainTextComplete() == 1);
    CheckBoxes(*manager, manager->GetFootnoteArea());
    // The boxes kept by footnote id answer as the pages do; every footnote line up to the
    // count finds a box that shows it, or none.
    for (int32_t page = 0; manager->GetPage(page) != nullptr; ++page) {
        for (const auto& object : manager->GetPage(page)->MainList) {
            if (object->Kind() != layout_kind::kFootnote || object->GetPrev() != nullptr) continue;
            int32_t at = -1;
            Check(manager->FindFootnoteBox(object->GetKey().Number, at, page) != nullptr && at >= 0);
        }
    }
    const int32_t lines = manager->CountFootnoteLines();
    for (int32_t line = 0; line <= lines; ++line) {
        const CALayoutObject* box = manager->GetFootnoteBox(line);
        Check(box == nullptr || (box->GetFirstLine() <= line && line <= box->GetLastLine()));
    }
    control.DestroyEngine();
    return 0;
}
