// Reads arbitrary bytes as a table row and a run of it. Bytes 0-1 and 2-3 are the run's ends (in
// units of the row); the rest, as little-endian units, is the row's text put raw into a text,
// with whatever items, cell items and attribute block the units make. The half positions of the
// run stay a sound span, and a grid cleared over them keeps its count of positions and holds no
// line over the span.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/keisen/keisen_row_lines.h"
#include "control/records/line_grid_item.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Document document;
    if (size < 4) return 0;
    CTextStore& body = *document.body;
    const int32_t old = body.GetCount() - 1;
    if (old > 0) Check(body.DeleteChars(0, old) == old);
    std::vector<char16_t> row;
    for (size_t i = 4; i + 1 < size; i += 2) row.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const auto n = static_cast<int32_t>(row.size());
    if (n > 0 && body.InsertChars(0, n, row.data()) != n) return 0;
    const int32_t rowEnd = body.GetCount() - 1;
    const int32_t from = data[0] | (data[1] << 8);
    const int32_t to = data[2] | (data[3] << 8);

    const KeisenHalfSpan span = CoveredHalves(body, 0, rowEnd, from, to);
    Check(span.IsEmpty() || (span.First >= 0 && span.First < span.End));
    std::vector<LineGridEntry> before;
    const bool hasGrid = ReadLineGridItem(body, 0, -1, before);
    std::vector<char16_t> units;
    const int cleared = ClearedRowGrid(body, 0, span, units);
    Check(cleared == (hasGrid ? cleared : -1) && cleared >= -1 && cleared <= 1);
    if (cleared != 1) return 0;
    std::vector<LineGridEntry> after;
    Check(DecodeLineGridItem(units, after) && after.size() == before.size());
    for (size_t p = static_cast<size_t>(span.First); p < after.size() && p < static_cast<size_t>(span.End); ++p) {
        Check((after[p].Flags & keisen_flag::kLineBits) == 0);
    }
    return 0;
}
