// Column sections and breaks of object lines through the layout: byte 0 the count of short
// paragraphs, then groups of four bytes. A group whose first byte is 6 or 7 (modulo 8) puts an
// object item (a column count, one column, a page break, a break with a value, a paper break
// or an unknown kind, with a value) before a paragraph of the text; the document is laid out;
// then every other group acts out an operation of the layout cursor (start columns, back to one
// column, end a section, page break, break with a value, paper break) at an arbitrary line with
// the cursor on a body column of an arbitrary page. Whatever the bytes, the text is laid out to
// its end, every body column chain stays linked both ways inside its page root, and the
// document lays out again from scratch to the end of its text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/code32_item.h"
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
    const int32_t paragraphs = 1 + data[0];
    std::u16string text;
    for (int32_t i = 0; i < paragraphs; ++i) text += u"行\n";
    Check(body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) == static_cast<int32_t>(text.size()));
    // Object items, each at the start of a paragraph (two units each before any item goes in),
    // put in from the last paragraph back so that the earlier places stand.
    constexpr uint16_t kItemKinds[] = {0, 1, 16, 80, 81, 7};
    struct Item {
        int32_t paragraph;
        uint16_t kind;
        uint32_t value;
    };
    std::vector<Item> items;
    for (size_t at = 1; at + kOperationBytes <= size && at / kOperationBytes < kMaxOperations; at += kOperationBytes) {
        if (data[at] % 8 >= 6) items.push_back({data[at + 2] % paragraphs, kItemKinds[data[at + 1] % 6], data[at + 3] % 12u});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.paragraph > b.paragraph; });
    for (const Item& item : items) {
        int32_t length = 0;
        Check(CCode32Item(body).Insert(2 * item.paragraph, item.kind, item.value, 0, nullptr, 0, length) == 1);
        const char16_t end = u'\n';
        Check(body->InsertChars(2 * item.paragraph + length, 1, &end) == 1);
    }
    CALayoutManager* manager = GetLayoutManager(control);
    Check(manager != nullptr && manager->LayoutAll() == 1);
    Check(manager->IsMainTextComplete() == 1);
    CheckChains(*manager);
    CAAreaLayout* main = manager->GetMainArea();
    Check(main != nullptr);

    for (size_t at = 1; at + kOperationBytes <= size && at / kOperationBytes < kMaxOperations; at += kOperationBytes) {
        const uint8_t op = data[at];
        if (op % 8 >= 6) continue;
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
        switch (op % 8) {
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
