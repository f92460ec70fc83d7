/*
 * Checks that objects anchored to text positions come through edits, undo, copy and paste, and a
 * save and load. One document passes through the steps in order, and each step builds on the text
 * and objects left by the one before. AnchorLines serves as the common measure: it writes the
 * manager's objects as strings, which are printed after the changes and compared where anchors
 * must be equal. Changes are closed as separate steps in the undo journal, so that one undo takes
 * back one edit.
 */
#include "host/demo/demo_keisen_steps.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "control/clipboard/transfer_op.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/document/document_file.h"
#include "control/document/document_model.h"
#include "control/fileio/document_io_flags.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/textstore/lazy_text_store.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_report.h"
#include "platform/storage/memory_storage.h"

namespace khost::demo {

namespace {

using vlk::CKeisenObject;

constexpr size_t kTextUnits = 200;
// The copied range includes its start and excludes its end. It must enclose both objects that
// Anchor places, at 40-80 and 100-160, because CopyAndPaste expects a copy of each.
constexpr int32_t kCopyStart = 30;
constexpr int32_t kCopyEnd = 170;

vlk::CKeisenManager& ManagerOf(DemoDocument& document) { return *document.Model().GetKeisenManager(); }

// Any value other than the bottom side is shown as top.
std::string SideName(int16_t side) { return side == CKeisenObject::kBottomSide ? "bottom" : "top"; }

// One object per line: its kind, both anchors (position, side, x) and the tip of a free brace.
std::vector<std::string> AnchorLines(DemoDocument& document) {
    std::vector<std::string> lines;
    vlk::CKeisenManager& manager = ManagerOf(document);
    for (int32_t i = 0; i < manager.GetObjectCount(); ++i) {
        CKeisenObject object;
        // An object that cannot be read ends the list early, so a comparison with a complete list
        // then fails.
        if (manager.GetObject(i, object) != 1) break;
        std::ostringstream line;
        line << (object.GetKind() == CKeisenObject::kBrace ? "brace    " : "diagonal ") << object.GetStartPos() << " "
             << SideName(object.GetStartSide()) << " x" << object.GetStartX() << " - " << object.GetEndPos() << " "
             << SideName(object.GetEndSide()) << " x" << object.GetEndX();
        // The tip is stored relative to the start, so the sum gives its text position: a start of
        // 100 and an offset of 30 print 130.
        if (object.IsVerticalFreeBrace()) line << ", tip at " << object.GetStartPos() + object.GetTipOffset();
        lines.push_back(line.str());
    }
    return lines;
}

void PrintAnchors(const std::string& step, const std::vector<std::string>& lines) {
    std::cout << "  " << step << ":\n";
    for (const std::string& line : lines) std::cout << "    " << line << '\n';
}

// Brings the text to exactly kTextUnits units, so that the fixed anchor positions below exist
// whatever text is passed in. A longer text is cut, and a shorter one is filled with a sentence of
// 25 units: 190 units grow to 215 and are cut to 200, and an empty text takes eight rounds.
[[nodiscard]] bool Anchor(DemoDocument& document, std::u16string_view text) {
    std::u16string body(text.substr(0, kTextUnits));
    while (body.size() < kTextUnits) body += u"罫線の斜線と括弧は本文の文字位置に結び付いている。";
    body.resize(kTextUnits);
    if (document.Body().InsertChars(0, static_cast<int32_t>(body.size()), body.data()) != static_cast<int32_t>(body.size())) {
        return ReportFailure("the ruled-line demo text");
    }
    CKeisenObject diagonal;
    diagonal.SetStart(40, CKeisenObject::kTopSide, 3);
    diagonal.SetEnd(80, CKeisenObject::kBottomSide, 21);
    diagonal.SetEndArrow(1);
    CKeisenObject brace;
    brace.SetKind(CKeisenObject::kBrace);
    brace.SetSubType(CKeisenObject::kFreeBrace);
    brace.SetStart(100, CKeisenObject::kTopSide, 25);
    brace.SetEnd(160, CKeisenObject::kBottomSide, 25);
    // Counted from the start at 100, this puts the tip at 130, halfway to the end at 160.
    brace.SetTipOffset(30);
    brace.SetEndMark(CKeisenObject::kTopSide);
    vlk::CKeisenManager& manager = ManagerOf(document);
    for (const CKeisenObject& object : {diagonal, brace}) {
        int32_t index = 0;
        // The list must exist before a place in it can be looked up, and the index found is valid
        // for the insertion that follows directly. The lookup is repeated for the second object
        // because the first insertion changed the list.
        if (manager.EnsureList() != 1 || manager.FindInsertIndex(object, index) != 1 || manager.InsertObject(index, object) != 1) {
            return ReportFailure("anchoring a ruled-line object");
        }
    }
    // Closes the text and both objects as one step, so the two undos in EditAndUndo stop short of
    // them.
    document.Journal().StoreUndoStep();
    PrintAnchors("a diagonal line and a brace anchored in 200 units of the demo text", AnchorLines(document));
    return true;
}

// Seven units inserted at 10, then five deleted at 0, each an undo step; both undone.
[[nodiscard]] bool EditAndUndo(DemoDocument& document, const std::vector<std::string>& anchored) {
    const std::u16string inserted = u"罫線の前に挿入";
    // The inserted string has 7 units. Position 10 lies before the first anchor at 40, so the text
    // between the anchors is not touched.
    if (document.Body().InsertChars(10, static_cast<int32_t>(inserted.size()), inserted.data()) != 7) {
        return ReportFailure("the insertion before the objects");
    }
    document.Journal().StoreUndoStep();
    PrintAnchors("after 7 units inserted at 10", AnchorLines(document));
    if (document.Body().DeleteChars(0, 5) != 5) return ReportFailure("the deletion before the objects");
    document.Journal().StoreUndoStep();
    PrintAnchors("after 5 units deleted at 0", AnchorLines(document));
    // Undo works backwards, so the deletion, made last, is taken back first.
    if (document.Journal().Undo() != 1) return ReportFailure("the undo of the deletion");
    PrintAnchors("after the deletion is undone", AnchorLines(document));
    if (document.Journal().Undo() != 1) return ReportFailure("the undo of the insertion");
    PrintAnchors("after the insertion is undone", AnchorLines(document));
    // Compares with the lines taken before the edits; positions, sides, x values and the brace's
    // tip must all match again.
    return AnchorLines(document) == anchored ? true : ReportFailure("the anchors after the undo");
}

// The units 30-169, which hold both objects, copied and pasted at the end of the text.
[[nodiscard]] bool CopyAndPaste(DemoDocument& document) {
    vlk::CEditPublic* root = vlk::GetEditRoot(document.Control());
    plat::ComPtr<plat::IStorage> storage;
    plat::ComPtr<plat::IStream> data;
    constexpr uint32_t mode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
    // The root is tested first, then the storage is made, then the stream inside it. Both are held
    // until the function returns, so the data outlives the copy and the paste.
    if (root == nullptr || plat::CreateMemoryStorage(storage.Out()) != plat::S_OK ||
        plat::Failed(storage->CreateStream(u"Copied", mode, data.Out()))) {
        return ReportFailure("the clipboard's data");
    }
    vlk::CTransferOp operation(root);
    // One less than the count, so the pasted text goes in before the store's last unit.
    const int32_t end = document.Body().GetCount() - 1;
    if (operation.CopyText(&ManagerOf(document), 0, kCopyStart, kCopyEnd, data.Get()) != 1 ||
        plat::Failed(data->Seek(0, plat::STREAM_SEEK_SET, nullptr)) ||
        operation.PasteText(&ManagerOf(document), 0, end, data.Get()) != 1) {
        return ReportFailure("the copy and paste of the objects' text");
    }
    document.Journal().StoreUndoStep();
    // The end is exclusive, so the last copied unit is 169.
    PrintAnchors("after units " + std::to_string(kCopyStart) + "-" + std::to_string(kCopyEnd - 1) +
                     " are copied and pasted at the end (" + std::to_string(end) + ")",
                 AnchorLines(document));
    // The two original objects and one pasted copy of each make four.
    return ManagerOf(document).GetObjectCount() == 4 ? true : ReportFailure("the pasted objects");
}

// Compares the two documents by their anchor lines. The saved one is left unchanged here, so its
// lines can still be taken after the load.
[[nodiscard]] bool SaveAndLoad(DemoDocument& saved, const std::string& path) {
    DemoDocument loaded;
    if (vlk::SaveDocumentFile(saved.Control(), path, vlk::document_io::kCurrentNamed, vlk::document_io::kWholeDocument) != 1 ||
        !loaded.IsOpen() ||
        vlk::LoadDocumentFile(loaded.Control(), path, vlk::document_io::kCurrentNamed, vlk::document_io::kWholeDocument) != 1) {
        return ReportFailure("saving and loading " + path);
    }
    const std::vector<std::string> after = AnchorLines(loaded);
    PrintAnchors("saved into " + path + " and loaded into a fresh document", after);
    if (after != AnchorLines(saved)) return ReportFailure("the loaded anchors differ from the saved ones");
    std::cout << "  the loaded objects equal the saved ones\n";
    return true;
}

}  // namespace

bool ShowRuledLineObjects(std::u16string_view text, const std::string& path) {
    PrintSection("Ruled-line objects");
    DemoDocument document;
    if (!document.IsOpen() || !Anchor(document, text)) return false;
    // Taken before the first edit, as the state that both undos must bring back.
    const std::vector<std::string> anchored = AnchorLines(document);
    return EditAndUndo(document, anchored) && CopyAndPaste(document) && SaveAndLoad(document, path);
}

}  // namespace khost::demo
