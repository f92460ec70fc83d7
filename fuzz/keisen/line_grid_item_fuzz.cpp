// Reads arbitrary bytes as the grid item of a table row. Byte 0 gives the row's count of half
// positions (0-47); the rest, as little-endian units, is the stored value of the row's key-144
// entry (run-length coded: the number of values, then value and repeat pairs), put raw into an
// attribute block at the start of a text. A grid of that count loads the item or refuses it;
// either way every query stays within the grid, and a loaded grid writes values that load
// back to the same lines.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_store.h"

namespace {

using namespace vlk;

void Check(bool condition) {
    if (!condition) std::abort();
}

// A control whose body text is the row.
class Document {
public:
    Document() {
        Check(CreateEngine(control_, site_) == 1);
        auto* model = static_cast<CDocumentModel*>(control_.GetDocumentModel());
        body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        Check(body != nullptr);
    }
    ~Document() { control_.DestroyEngine(); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    CTextStore* body = nullptr;

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
};

void Query(CKeisenLineGrid& grid) {
    const int32_t n = grid.GetCount();
    for (int32_t x = -1; x <= n; ++x) {
        static_cast<void>(grid.GetLineKind(x, -1) + grid.GetLineKind(x, 1));
        static_cast<void>(grid.GetJunction(x, 1, &grid) + grid.GetJunction(x, 2, nullptr));
        static_cast<void>(grid.GetCornerBits(x, 1, &grid, true) + grid.GetCornerBits(x, 2, nullptr, false));
        static_cast<void>(grid.GetPieceBits(x));
        static_cast<void>(grid.GetPiece(x));
    }
    for (const KeisenColumnRange& range : grid.BuildColumnRanges(0, n)) Check(range.Start <= range.End && range.End <= n);
    static_cast<void>(grid.GetLineStatus());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Document document;
    if (size < 1) return 0;
    CTextStore& body = *document.body;
    const int32_t old = body.GetCount() - 1;
    if (old > 0) Check(body.DeleteChars(0, old) == old);
    const char16_t row[] = u"ab\n";
    Check(body.InsertChars(0, 3, row) == 3);

    std::vector<char16_t> stored;
    for (size_t i = 1; i + 1 < size; i += 2) stored.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    CAttrBlock block(&body);
    int32_t length = 0;
    int32_t delta = 0;
    Check(block.Create(0, length) == 1);
    if (block.SetValueUnmapped(CAttrBlock::kRunKey, static_cast<int32_t>(stored.size()), stored.data(), nullptr, delta) == 0) {
        return 0;
    }

    CKeisenLineGrid grid;
    Check(grid.Resize(data[0] % 48) == 1);
    const int loaded = grid.LoadFromStore(body, 0);
    Check(loaded == 0 || grid.IsLoaded());
    Check(loaded == 0 || CKeisenLineGrid::ItemCountAt(body, 0) == grid.GetCount());
    Query(grid);
    if (loaded == 0) return 0;

    CKeisenLineGrid again;
    Check(again.Resize(grid.GetCount()) == 1);
    Check(again.LoadFromUnits(grid.StoreToUnits()) == 1);
    Check(std::equal(grid.Flags().begin(), grid.Flags().end(), again.Flags().begin()));
    Check(std::equal(grid.Records().begin(), grid.Records().end(), again.Records().begin()));
    return 0;
}
