// Acts out column sections and breaks of object lines at arbitrary lines of a laid-out
// document: byte 0 the count of short paragraphs, then groups of four bytes that each name an
// operation (start columns, back to one column, end a section, page break, break with a value,
// paper break), the page whose first body column the cursor stands on, a line and a count or
// value. Whatever the bytes, every body column chain stays linked both ways inside its page
// root, and the document lays out again from scratch to the end of its text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "platform/registry/registry.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"

namespace {

using namespace vlk;

constexpr size_t kOperationBytes = 4;
constexpr size_t kMaxOperations = 64;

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

// The chain links of every page root's children agree and stay among those children.
void CheckChains(const CALayoutManager& manager) {
    for (int32_t page = 0; manager.GetPage(page) != nullptr; ++page) {
        CALayoutObject* root = manager.GetPageRoot(page);
        if (root == nullptr || root->HasChildren() == 0) continue;
        for (const auto& child : root->GetChildren()) {
            if (const CALayoutObject* next = child->GetNext()) {
                Check(next->GetPrev() == child.get());
                Check(next->GetParent() == root);
            }
            if (const CALayoutObject* prev = child->GetPrev()) Check(prev->GetNext() == child.get());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Environment environment;
    if (size < 1) return 0;
    CVireonControl control;
    HeadlessUndoSite site{control};
    Check(CreateEngine(control, site) == 1);
    CDocumentModel* model = GetDocumentModel(control);
    CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    Check(body != nullptr);
    std::u16string text;
    for (int32_t i = 0; i < 1 + data[0]; ++i) text += u"行\n";
    Check(body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) == static_cast<int32_t>(text.size()));
    CALayoutManager* manager = GetLayoutManager(control);
    Check(manager != nullptr && manager->LayoutAll() == 1);
    CAAreaLayout* main = manager->GetMainArea();
    Check(main != nullptr);

    for (size_t at = 1; at + kOperationBytes <= size && at / kOperationBytes < kMaxOperations; at += kOperationBytes) {
        const uint8_t op = data[at];
        const int32_t page = data[at + 1] % (manager->GetPageCount() + 1);
        const int32_t line = data[at + 2];
        const int32_t value = static_cast<int8_t>(data[at + 3]);
        CALayoutObject* root = manager->GetPageRoot(page);
        if (root == nullptr || root->HasChildren() == 0) continue;
        CALayoutObject* column = nullptr;
        // The cursor stands on the first, or a later, body column of the page.
        int32_t skip = op >> 3;
        for (const auto& child : root->GetChildren()) {
            if (child->Kind() != layout_kind::kBody) continue;
            column = child.get();
            if (skip-- <= 0) break;
        }
        CALayoutCursor* cursor = manager->GetLayoutCursor(*main);
        if (column == nullptr || cursor == nullptr || cursor->StandOnBox(*column, page) == 0) continue;
        switch (op % 6) {
            case 0: (void)cursor->StartColumns(value, line, data[at + 3] * 97); break;
            case 1: (void)cursor->ResetColumns(line, data[at + 3] * 97); break;
            case 2: (void)cursor->EndColumns(line); break;
            case 3: (void)cursor->PageBreak(value & 3, line); break;
            case 4: (void)cursor->ValueBreak(line, value); break;
            default: (void)cursor->PaperBreak(line); break;
        }
        CheckChains(*manager);
    }
    Check(manager->ResetLayout(0) == 1);
    Check(manager->LayoutAll() == 1);
    Check(manager->IsMainTextComplete() == 1);
    control.DestroyEngine();
    return 0;
}
