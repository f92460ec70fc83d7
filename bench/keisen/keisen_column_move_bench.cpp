// A column boundary moved in a drawn table of 100, 400 and 1,000 rows (two columns between the
// vertical lines at half columns 1, 9 and 21, a box drawn over each row) through the ruled-line
// modify operation and the document's ruled-line service: each iteration widens the first
// column by one column and narrows it back. The figure is milliseconds per move; its growth from
// 100 to 400 rows is what a row costs (linear: about four times); 1,000 rows take under 50 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/layout/sample_document.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_manager.h"
#include "control/tablerows/keisen_box_drawer.h"
#include "control/tablerows/keisen_make_operation.h"
#include "control/tablerows/keisen_modify_operation.h"
#include "control/tablerows/keisen_operator.h"
#include "control/textstore/text_document.h"

namespace {

using namespace vlk;
using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;

constexpr int32_t kWiden = 3;
constexpr int32_t kNarrow = 2;

CTextPos At(int32_t line, int32_t lineSide, int32_t column) {
    CTextPos pos;
    pos.Line = line;
    pos.LineHalf = lineSide;
    pos.Item = column;
    return pos;
}

// A document whose lines 1..rows are a drawn table of two columns.
std::unique_ptr<SampleDocument> TableDocument(int32_t rows) {
    std::u16string text = u"before\n";
    text.append(static_cast<size_t>(rows), u'\n');
    text += u"after\n";
    auto document = SampleDocument::Create(text);
    // The edit root object is made on first use.
    if (document == nullptr || GetEditRoot(document->Control()) == nullptr || document->Manager().ResetLayout(0) != 1 ||
        document->Manager().LayoutAll() != 1)
        return nullptr;
    // A box over each row: a table may not cross a page in one drawing.
    for (int32_t row = 1; row <= rows; ++row) {
        CKeisenMakeOperation make;
        make.Init(document->Control());
        int32_t traced = 0;
        int32_t moved = 0;
        CKeisenBoxDrawer box;
        if (make.StartStep(At(row, 0, 0), 0, 0, 0, 0, traced) != 1 || make.AddPoint(At(row, 0, 4), 0) != 1 ||
            !make.MoveCurrent(At(row, 1, 10), false, moved) || box.Execute(document->Control(), &make) != 1)
            return nullptr;
    }
    if (document->Manager().ResetLayout(0) != 1 || document->Manager().LayoutAll() != 1) return nullptr;
    return document;
}

// The boundary widened (exec mode 3) or narrowed (2) from column from to column to over the
// whole table height (a gesture that ends where it starts moves nothing); whether it moved.
bool MoveBoundary(SampleDocument& document, int32_t execMode, int32_t from, int32_t to) {
    CKeisenModifyOperation operation;
    operation.InitModify(document.Control());
    operation.SetOperation(keisen_operation_kind::kColumnModify);
    operation.SetExecMode(execMode);
    if (operation.SetStart(At(1, 0, from), 0, 0, 0, 0) != 1 || operation.SetEnd(At(1, 0, to), 0, 0, 0) != 1) return false;
    void* object = nullptr;
    auto* model = dynamic_cast<CDocumentModel*>(document.Control().GetDocumentModel());
    if (model == nullptr || model->GetTextDocument()->CreateAreaObject(area_object_type::kKeisenOperator, object, nullptr) != 1)
        return false;
    auto* service = static_cast<CKeisenOperator*>(static_cast<CAreaObject*>(object));
    const bool done = service->RunDrawer(operation) == 1;
    service->Release();
    operation.Cancel();
    return done;
}

void BM_ColumnMoveOverTableRows(benchmark::State& state) {
    const auto rows = static_cast<int32_t>(state.range(0));
    const auto document = TableDocument(rows);
    if (document == nullptr) {
        state.SkipWithError("the table could not be drawn");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool moved = MoveBoundary(*document, kWiden, 4, 5) && MoveBoundary(*document, kNarrow, 5, 4);
        const std::chrono::duration<double> took = Clock::now() - start;
        if (!moved) {
            state.SkipWithError("the boundary did not move");
            return;
        }
        state.SetIterationTime(took.count() / 2);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ColumnMoveOverTableRows)->Arg(100)->Arg(400)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
