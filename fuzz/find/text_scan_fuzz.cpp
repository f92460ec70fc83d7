// The search's scan window over a text of any units: the input's first byte chooses the block
// size, each further byte a unit (those below 24 stand for the units that frame items, breaks and
// the small numbers of item headers, the others for letters), so that damaged items of every
// kind come up often. Whatever the units, every window moves on and ends inside the text, the
// plain text's positions rise and lie in their window, and the object names and their value texts
// can be read; walked backwards, the windows tile the text down to its start.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/find/text_scan_window.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "fuzz/support/fixed_document_environment.h"

namespace {

using namespace vlk;

void Check(bool condition) {
    if (!condition) std::abort();
}

constexpr char16_t kUnits[] = {0x1C, 0x1D, 0x1E, 0x1F, 0, 1, 2, 3, 4, 5, 7, 10, 12, 14, 16, 32, 48, 0xFFFF, 0x7FFF,
                               0x80, 38, 36, 64, 13};
constexpr size_t kMaxUnits = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz_support::UseFixedDocumentEnvironment();
    std::u16string text;
    for (size_t at = 1; at < size && text.size() < kMaxUnits; ++at) {
        const uint8_t byte = data[at];
        text.push_back(byte < std::size(kUnits) ? kUnits[byte] : static_cast<char16_t>(u'a' + byte % 26));
    }
    CVireonControl control;
    HeadlessUndoSite site{control};
    Check(CreateEngine(control, site) == 1);
    CDocumentModel* model = GetDocumentModel(control);
    CTextStore* store = nullptr;
    Check(model != nullptr && model->GetTextStores()->GetStore(CDocTextStores::kBodyStoreId, store));
    const auto count = static_cast<int32_t>(text.size());
    Check(store->InsertChars(0, count, text.data()) == count);

    CTextScanWindow window(*store, model);
    window.Setup(0, -1, 1 + data[0] % 64);
    CTextScanWindow::WindowText plain;
    std::vector<CTextScanWindow::ItemName> names;
    int32_t last = -1;
    for (int16_t code = window.Step(); code != CTextScanWindow::kNothingLeft; code = window.Step()) {
        Check(code == CTextScanWindow::kFullWindow || code == CTextScanWindow::kLastWindow);
        Check(window.WindowStart() == last + 1 && window.WindowEnd() >= window.WindowStart());
        Check(window.WindowEnd() < store->GetCount() - 1);
        last = window.WindowEnd();
        window.GetWindowText(plain);
        Check(plain.units.size() == plain.positions.size());
        for (size_t n = 0; n < plain.positions.size(); ++n) {
            Check(plain.positions[n] >= window.WindowStart() && plain.positions[n] <= window.WindowEnd());
            Check(n == 0 || plain.positions[n] > plain.positions[n - 1]);
        }
        window.CollectItemNames(names);
        for (const CTextScanWindow::ItemName& name : names) {
            Check(!name.name.empty() && name.name.size() <= CTextScanWindow::kMaxNameUnits);
            static_cast<void>(window.GetItemValueText(name.itemClass, name.kind, name.position));
        }
    }
    Check(last == store->GetCount() - 2);

    // Backwards the windows tile the text down from its last unit to its first.
    window.SetupBackward(-1, 0, 1 + data[0] % 64);
    int32_t low = store->GetCount() - 1;
    for (int16_t code = window.Step(); code != CTextScanWindow::kNothingLeft; code = window.Step()) {
        Check(code == CTextScanWindow::kFullWindow || code == CTextScanWindow::kLastWindow);
        Check(window.WindowEnd() == low - 1 && window.WindowStart() <= window.WindowEnd() && window.WindowStart() >= 0);
        low = window.WindowStart();
        window.GetWindowText(plain);
        Check(plain.units.size() == plain.positions.size());
    }
    Check(low == 0 || count == 0);
    control.DestroyEngine();
    return 0;
}
