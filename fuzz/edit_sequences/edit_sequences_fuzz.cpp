// Arbitrary bytes as a sequence of edits at the caret over a text with a field, a correction
// mark and a ruled-line row, in every insert mode, with and without correction mode. The input:
//   byte 0: the insert mode at the start (0-2) and, in bit 2, correction mode;
//   then steps of two bytes: an operation (the byte modulo the operation count) and its
//   argument.
// Whatever the edits do or refuse, undoing every step they stored gives back the text as it
// stood before the first one, unit for unit.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/keisen/keisen_manager.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/tablerows/keisen_row_rules.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;
using fuzz_support::Check;

constexpr char16_t kText[] = u"段落の最初の文。\n値の欄の前と後\t。\n訂正の印のある行\n\n最後の段落";
constexpr size_t kMaxSteps = 48;
// The most undo steps the sequence may store: each edit stores at most a few.
constexpr int32_t kUndoCapacity = 1000;
// Caret move codes: a character forward and back, a line down and up.
constexpr std::array<int32_t, 4> kMoves = {39, 40, 2, 1};
constexpr std::array<std::u16string_view, 5> kTyped = {u"字", u"ab", u"\u3000", u"\t", u"x\ry"};

class ModeState : public IEditDocumentSite {
public:
    uint32_t StateWord() const override { return word; }
    uint32_t word = 0;
};

// A two-cell ruled-line row at pos: the cell items and their text, the row end and the row's
// attribute block in front of them.
void InsertRuledRow(CTextStore& store, int32_t pos) {
    CCode48Item items(&store);
    int32_t at = pos;
    const struct {
        uint16_t first, end;
        std::u16string_view text;
    } cells[] = {{0, 8, u"一"}, {8, 16, u"二三"}};
    for (const auto& cell : cells) {
        const int32_t length = items.Insert(at, cell.first, cell.end, 255, 0, 0, nullptr, nullptr);
        Check(length > 0);
        at += length;
        const auto n = static_cast<int32_t>(cell.text.size());
        Check(store.InsertChars(at, n, cell.text.data()) == n);
        at += n;
    }
    const char16_t rowEnd = 14;
    Check(store.InsertChars(at, 1, &rowEnd) == 1);
    std::vector<uint16_t> flags(16, keisen_flag::kBottomLine);
    flags[0] |= keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;
    flags[8] |= keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;
    CKeisenManager objects;
    CKeisenRowRules rules(objects);
    Check(rules.WriteRowColumns(store, pos, flags) > 0);
}

// The sample text with a value field after its second paragraph's first word, a deletion mark
// in its third paragraph and a ruled-line row in its fourth, laid out.
void BuildText(fuzz_support::EditEngine& engine) {
    engine.SetText(kText);
    InsertRuledRow(engine.Body(), static_cast<int32_t>(std::u16string_view(kText).find(u"\n\n")) + 1);
    CParaCursor cursor(engine.Edit().GetLayoutState());
    Check(cursor.SeekPara(0) == 0);
    const char16_t value[] = u"12";
    Check(cursor.InsertField(11, 50, 0xFFFF, CTextFieldAccess::kHasParams, nullptr, 0, 0,
                             CTextFieldAccess::kVisibleParam, 2, value, nullptr, true) > 0);
    Check(engine.Layout().ResetLayout(0) == 1 && engine.Layout().LayoutAll() == 1);
    engine.Edit().SyncViewState();
    CEditParaCursor& edit = engine.Edit().GetEditCursor();
    Check(edit.SelectText(CTextPos::kBodyText) != 0);
    std::u16string text(static_cast<size_t>(engine.TextLength()), u'\0');
    Check(engine.Body().GetChars(0, engine.TextLength(), text.data()) == engine.TextLength());
    int32_t caret = -1;
    Check(edit.MarkSpanDeleted(static_cast<int32_t>(text.find(u"訂正")) + 2, 2, false, caret) != 0);
    engine.Edit().SetCaretPosition(0);
}

std::u16string TextOf(CTextStore& store) {
    std::u16string text(static_cast<size_t>(store.GetCount()), u'\0');
    Check(store.GetChars(0, store.GetCount(), text.data()) == store.GetCount());
    return text;
}

void RunStep(fuzz_support::EditEngine& engine, ModeState& modes, uint8_t op, uint8_t arg) {
    CEditPublic& root = engine.Edit();
    CEditParaCursor& cursor = root.GetEditCursor();
    CEditCaret& caret = root.GetCaret();
    const int32_t count = arg % 3 + 1;
    switch (op % 14) {
        case 0: static_cast<void>(cursor.DeleteAtCaret(caret, count)); break;
        case 1: static_cast<void>(cursor.BackspaceAtCaret(caret, count)); break;
        case 2: static_cast<void>(cursor.UndeleteAtCaret(caret, (arg & 1) != 0)); break;
        case 3: {
            const std::u16string_view typed = kTyped[arg % kTyped.size()];
            static_cast<void>(root.TypeText({typed.data(), typed.size()}, (arg & 0x80) != 0));
            root.FinishTyping();
            break;
        }
        case 4: static_cast<void>(cursor.DeleteCaretLine(caret)); break;
        case 5: static_cast<void>(cursor.DeleteLineLeft(caret)); break;
        case 6: static_cast<void>(cursor.DeleteLineRight(caret)); break;
        case 7: static_cast<void>(cursor.SetPageBreakAtCaret(caret, arg % 2 + 1)); break;
        case 8: static_cast<void>(cursor.InsertEmptyLine(caret, (arg & 1) != 0)); break;
        case 9: root.SetCaretPosition(arg % (engine.TextLength() + 1)); break;
        case 10: static_cast<void>(caret.Move(kMoves[arg % kMoves.size()], CEditCaret::kSelectPlain)); break;
        case 11: root.GetEditSetup().SetInsertMode(arg % 3); break;
        case 12: modes.word ^= IEditDocumentSite::kCorrectionModeBit; break;
        default: {
            const char16_t unit = (arg & 1) != 0 ? u'W' : u'漢';
            static_cast<void>(cursor.OverwriteAtCaret(caret, {&unit, 1}));
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz_support::EditEngine engine(u"");
    ModeState modes;
    engine.Edit().SetDocumentSite(&modes);
    BuildText(engine);
    CUndoJournal* journal = engine.Control().GetUndoJournal();
    Check(journal != nullptr);
    journal->SetMaxUndoCount(kUndoCapacity);
    journal->Clear();
    const std::u16string start = TextOf(engine.Body());
    engine.Edit().GetEditSetup().SetInsertMode(data[0] % 3);
    if ((data[0] & 4) != 0) modes.word = IEditDocumentSite::kCorrectionModeBit;
    for (size_t step = 0, at = 1; step < kMaxSteps && at + 2 <= size; ++step, at += 2) {
        RunStep(engine, modes, data[at], data[at + 1]);
    }
    engine.Edit().FinishTyping();
    modes.word = 0;
    while (journal->GetUndoCount() > 0) Check(journal->Undo() == 1);
    Check(TextOf(engine.Body()) == start);
    engine.Edit().SetDocumentSite(nullptr);
    return 0;
}
