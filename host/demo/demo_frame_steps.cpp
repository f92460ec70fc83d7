/*
 * Takes a document's frame table from adding frames to reloading them. ShowFrames works on two
 * documents: the first gets four frames from AddFrames, has a z-order change made and undone by
 * MoveAndUndo, and is saved; the second is filled from that file. TableLines turns both tables
 * into text, and the two lists are printed and then compared, so what those lines leave out is not
 * compared either. The steps depend on their order, and the first one that fails ends the run with
 * false.
 */
#include "host/demo/demo_frame_steps.h"

#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_file.h"
#include "control/document/document_model.h"
#include "control/fileio/document_io_flags.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_doc_frame.h"
#include "control/frames/figure_manager.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_report.h"
#include "platform/modules/figures/figure_library.h"

namespace khost::demo {

namespace {

using vlk::CDocFrame;
using vlk::CDocFrameTable;

// Dereferences the table without a test, so the document must be open; ShowFrames checks IsOpen
// before any step gets here.
CDocFrameTable& TableOf(DemoDocument& document) { return *document.Model().GetFrameTable(); }

// Reads the whole store into a string and cuts the control codes and U+FFFF units off its end. An
// id without a store gives an empty text, not a failure.
std::u16string TextOfStore(DemoDocument& document, int32_t id) {
    vlk::CTextStore* store = nullptr;
    // The sign is tested before the cast, because -1 would otherwise become 65535 and be looked up
    // as a real id.
    if (id < 0 || !document.Model().GetTextStores()->FindStore(static_cast<uint16_t>(id), store)) return u"";
    std::u16string text(static_cast<size_t>(store->GetCount()), u' ');
    const int32_t copied = store->GetChars(0, store->GetCount(), text.data());
    // Keeps just the units that were really copied; a zero or negative result empties the string
    // instead of turning into a huge size.
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    while (!text.empty() && (text.back() < u' ' || text.back() == u'\uFFFF')) text.pop_back();  // the end mark
    return text;
}

const char* KindName(uint16_t kind) {
    switch (kind) {
        case CDocFrame::kEmbeddedObject: return "embedded object";
        case CDocFrame::kLayoutBox: return "layout box";
        case CDocFrame::kMergeField: return "merge field";
        case CDocFrame::kFigure: return "figure";
        default: return "?";
    }
}

// One line per frame: index, kind, z-order, chain links, place and size, name and what the
// kind holds.
std::vector<std::string> TableLines(DemoDocument& document) {
    std::vector<std::string> lines;
    CDocFrameTable& table = TableOf(document);
    vlk::FrameIterator it;
    // The iterator carries the position from call to call, and a result of 0 ends the walk.
    while (table.NextFrame(it, false) != 0) {
        const CDocFrame& frame = *it.frame;
        std::ostringstream line;
        line << "  [" << it.index << "] " << Padded(KindName(frame.GetKind()), 16) << "z " << frame.GetZOrder()
             << "  links " << frame.GetPrevLink() << "/" << frame.GetNextLink() << "  at (" << frame.GetHOffset() << ", "
             << frame.GetVOffset() << ") " << frame.GetWidth() << "x" << frame.GetHeight();
        // The name is read as a zero-terminated string, so a first unit of 0 means that the frame
        // has no name.
        if (frame.GetProperties().Name[0] != 0) line << "  name " << Quoted(frame.GetProperties().Name);
        if (frame.GetKind() == CDocFrame::kLayoutBox) line << "  text " << Quoted(TextOfStore(document, frame.GetTextStoreId()));
        // The item number belongs to the derived class, hence the cast; for other kinds it gives
        // null and the part is left out.
        if (const auto* field = dynamic_cast<const vlk::CMergeFieldDocFrame*>(&frame)) line << "  item " << field->GetMergeItem();
        if (frame.GetKind() == CDocFrame::kFigure) line << "  figure " << frame.GetFigureNumber();
        lines.push_back(line.str());
    }
    return lines;
}

[[nodiscard]] bool AddFrames(DemoDocument& document) {
    CDocFrameTable& table = TableOf(document);
    auto head = std::make_unique<vlk::CLayoutBoxDocFrame>();
    // The reference still reaches the box after its ownership has moved into the table. The test
    // of headIndex below comes first, so box is not touched when registering failed.
    vlk::CLayoutBoxDocFrame& box = *head;
    box.SetOffset(2000, 3000);
    box.SetSize(6000, 4000);
    const int32_t headIndex = table.RegisterFrame(std::move(head));
    vlk::CTextStore* store = nullptr;
    const std::u16string text = u"\u6BB5\u7D44\u307F\u306E\u6587\u7AE0\u306F\u6B21\u306E\u7BB1\u3078\u6D41\u308C\u307E\u3059\u3002";
    // The order matters: the frame is registered, then given a text store, then that store is
    // found by the id the frame reports, and the text goes in last. Each test stops the ones
    // behind it.
    if (headIndex < 0 || box.CreateTextStore() != 1 ||
        !document.Model().GetTextStores()->FindStore(static_cast<uint16_t>(box.GetTextStoreId()), store) ||
        store->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) != static_cast<int32_t>(text.size())) {
        return ReportFailure("the first layout box and its text");
    }
    auto next = std::make_unique<vlk::CLayoutBoxDocFrame>();
    next->SetOffset(2000, 8000);
    next->SetSize(6000, 4000);
    const int32_t nextIndex = table.RegisterFrame(std::move(next));
    // Links the boxes by their table indexes, the first leading to the second. The second box gets
    // no text of its own here.
    if (nextIndex < 0 || table.LinkFrames(headIndex, nextIndex) != 1) return ReportFailure("the second layout box");

    vlk::CFigureManager* manager = table.GetFigureManager();
    if (manager == nullptr) return ReportFailure("the figure manager");
    const uint8_t bytes[] = {0x12, 0x34};
    std::vector<uint8_t> data = plat::MakeFigure(3, {0, 0, 99, 199}, bytes);
    auto figure = std::make_unique<vlk::CFigureDocFrame>();
    // The data must be in the manager's library before RegisterLastFigure is called, since that
    // call takes no figure as an argument and returns the number the frame then stores.
    if (vlk::rtlib::VOV_putFig(manager->GetLibraryId(), data.data()) != 1) return ReportFailure("the figure's data");
    figure->SetFigureNumber(manager->RegisterLastFigure());
    figure->SetName(u"\u56F3\u5F62");
    // The figure's region (0, 0)-(99, 199) in library units, in document units.
    figure->SetOffset(40960, 40960);
    // Both corners belong to the region, so it is 100 by 200 library units; at 2.5 document units
    // each this gives 250 by 500.
    figure->SetSize(250, 500);
    // A negative figure number is caught here, before the frame is handed to the table.
    if (figure->GetFigureNumber() < 0 || table.RegisterFrame(std::move(figure)) < 0) return ReportFailure("the figure");

    auto field = std::make_unique<vlk::CMergeFieldDocFrame>();
    field->SetMergeItem(3);
    field->SetOffset(9000, 1000);
    field->SetSize(3000, 800);
    if (table.RegisterFrame(std::move(field)) < 0) return ReportFailure("the merge field");
    std::cout << "  added: a chain of two layout boxes, a figure named " << Quoted(u"\u56F3\u5F62")
              << " and a merge field showing item 3\n";
    return true;
}

// Moves the first layout box to the front and takes the move back.
[[nodiscard]] bool MoveAndUndo(DemoDocument& document) {
    CDocFrameTable& table = TableOf(document);
    // Closes the step that holds the added frames. Without it the undo below could take them back
    // together with the move.
    document.Journal().StoreUndoStep();
    // Index 0 is the box that AddFrames registered first in the fresh document.
    const int32_t before = table.GetFrameZOrder(0);
    table.MoveToFront(0);
    // Closes the move as a step of its own, which Undo then takes back.
    document.Journal().StoreUndoStep();
    const int32_t front = table.GetFrameZOrder(0);
    if (document.Journal().Undo() != 1) return ReportFailure("the undo of the move to the front");
    const int32_t after = table.GetFrameZOrder(0);
    std::cout << "  frame 0 z-order: " << before << ", moved to the front " << front << ", after undo " << after << '\n';
    // The front position must equal the number of live frames, so with the four frames added here
    // the moved box has to report 4. After the undo the old value must be back.
    return front == table.GetLiveFrameCount() && after == before ? true : ReportFailure("the z-order after the undo");
}

// The whole document through its own save and load of the native file.
[[nodiscard]] bool Save(DemoDocument& document, const std::string& path) {
    if (vlk::SaveDocumentFile(document.Control(), path, vlk::document_io::kCurrentNamed,
                              vlk::document_io::kWholeDocument) != 1) {
        return ReportFailure("saving the document into " + path);
    }
    std::cout << "  saved the document with its frames into " << path << '\n';
    return true;
}

// Passes the same two flags as Save, so the file is read with the settings it was written with.
// The document should be a fresh one, as its table is compared with the saved one.
[[nodiscard]] bool Load(DemoDocument& document, const std::string& path) {
    if (vlk::LoadDocumentFile(document.Control(), path, vlk::document_io::kCurrentNamed,
                              vlk::document_io::kWholeDocument) != 1) {
        return ReportFailure("loading the document from " + path);
    }
    std::cout << "  loaded it into a fresh document\n";
    return true;
}

void PrintLines(const char* title, const std::vector<std::string>& lines) {
    std::cout << "  " << title << ":\n";
    for (const std::string& line : lines) std::cout << "  " << line << '\n';
}

}  // namespace

// Both documents stay alive to the end, since both tables are read after the load. The move is
// undone before Save, so the file holds the original z-order.
bool ShowFrames(const std::string& path) {
    PrintSection("Frames");
    DemoDocument saved;
    if (!saved.IsOpen() || !AddFrames(saved) || !MoveAndUndo(saved) || !Save(saved, path)) return false;
    DemoDocument loaded;
    if (!loaded.IsOpen() || !Load(loaded, path)) return false;
    const std::vector<std::string> before = TableLines(saved);
    const std::vector<std::string> after = TableLines(loaded);
    // Both lists are printed before the comparison, so a difference can be seen in the output.
    PrintLines("saved frame table", before);
    PrintLines("loaded frame table", after);
    if (before != after) return ReportFailure("the loaded frame table differs from the saved one");
    std::cout << "  the loaded frame table equals the saved one\n";
    return true;
}

}  // namespace khost::demo
