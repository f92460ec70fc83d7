// The paste checks asked without pasting: the clipboard's best format, or one kind of data, at a
// position of the document; the answers are the paste's result words and the document never
// changes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "control/clipboard/clipboard_commands.h"
#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/paste_check.h"
#include "control/clipboard/transfer_copy.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_result.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/text_pos.h"
#include "platform/transfer/ole_clipboard.h"
#include "platform/transfer/ole_data_source.h"
#include "tests/control/clipboard/transfer_item_units.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

namespace code = transfer_code;

int32_t Refusal(int32_t status) { return MapTransferResult(status, kTransferOperationPaste); }

std::u16string BodyUnits(testing::FixedEngine& engine) {
    CTextStore& body = *engine.Body();
    std::u16string units(static_cast<size_t>(body.GetCount() - 1), u'\0');
    EXPECT_EQ(body.GetChars(0, body.GetCount() - 1, units.data()), body.GetCount() - 1);
    return units;
}

// Offers the formats on the clipboard, rendered on request (the checks of text read no data).
void OfferOnClipboard(const std::vector<uint32_t>& formats, bool storages) {
    plat::ComPtr<plat::COleDataSource> source = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    for (const uint32_t format : formats) {
        plat::FormatEtc description{format, plat::DVASPECT_CONTENT, -1,
                                    storages ? plat::TYMED_ISTORAGE : plat::TYMED_HGLOBAL};
        source->DelayRenderData(format, &description);
    }
    ASSERT_TRUE(source->SetClipboard());
}

class PasteCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(source.Create(), 1);
        ASSERT_EQ(target.Create(), 1);
        source.SetBodyText(u"abc\ndef");
    }

    static CEditPublic& Root(testing::FixedEngine& engine) { return *GetEditRoot(engine.Control()); }
    // The caret at the index of a fresh body text, and its position.
    CTextPos PlaceIn(const std::u16string& body, int32_t index) {
        target.SetBodyText(body);
        CEditCaret& caret = Root(target).GetCaret();
        EXPECT_GE(caret.MoveToCharIndex(index, 0, 0), 0);
        CTextPos place;
        caret.CopyPos(place);
        return place;
    }

    testing::FixedEngine source;
    testing::FixedEngine target;
};

enum class ClipboardData { kEmpty, kText, kRtf, kOleObject, kFrame, kDocument, kBlock };

// What IsExecutable 501 answers for each kind of clipboard data at a plain place, at a field of
// kind 15 that takes no characters before it, and over a line that holds an item (a page break);
// every kind but an empty clipboard is one the paste takes.
TEST_F(PasteCheckTest, ClipboardPasteIsCheckedAtThePlace) {
    const std::u16string plain = u"XY\nZW";
    const std::u16string itemLine = u"XY\n" + test::Section(16) + u"\nZW";
    const std::u16string fieldAt = u"X" + test::FootnoteAnchor(1) + u"Y";
    struct Case {
        const char* what;
        ClipboardData data;
        const std::u16string& body;
        int32_t index;
        std::optional<int32_t> answer;
    };
    const Case cases[] = {
        {"nothing to paste", ClipboardData::kEmpty, plain, 1, 0},
        {"text", ClipboardData::kText, plain, 1, 0},
        {"text onto a field of kind 15", ClipboardData::kText, fieldAt, 1, Refusal(code::kIntoKind15Field)},
        {"RTF is checked as text", ClipboardData::kRtf, plain, 1, 0},
        {"RTF onto a field of kind 15", ClipboardData::kRtf, fieldAt, 1, Refusal(code::kIntoKind15Field)},
        {"an OLE object goes into a frame", ClipboardData::kOleObject, plain, 1, 0},
        {"frames that do not read", ClipboardData::kFrame, plain, 1, Refusal(code::kBadData)},
        {"a document", ClipboardData::kDocument, plain, 1, 0},
        {"a document onto a field of kind 15", ClipboardData::kDocument, fieldAt, 1, Refusal(code::kIntoKind15Field)},
        {"ruled-line data", ClipboardData::kBlock, plain, 1, 0},
        {"ruled-line data over an item's line", ClipboardData::kBlock, itemLine, 1, Refusal(code::kBlockOverItemLine)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.data) {
            case ClipboardData::kEmpty: ASSERT_EQ(plat::OleSetClipboard(nullptr), plat::S_OK); break;
            case ClipboardData::kText: OfferOnClipboard({plat::CF_UNICODETEXT, plat::CF_TEXT}, false); break;
            case ClipboardData::kRtf: OfferOnClipboard({RegisteredFormat(kRtfFormatName), plat::CF_TEXT}, false); break;
            case ClipboardData::kOleObject:
                OfferOnClipboard({RegisteredFormat(kObjectDescriptorFormatName), RegisteredFormat(kEmbedSourceFormatName)}, true);
                break;
            case ClipboardData::kFrame: OfferOnClipboard({RegisteredFormat(kFrameObjectFormatName)}, true); break;
            case ClipboardData::kDocument:
                ASSERT_EQ(CopyRangesToClipboard(Root(source), std::vector<CTransferRange>{{0, 0, 1, 5}}), code::kOk);
                break;
            case ClipboardData::kBlock: ASSERT_EQ(CopyBlockToClipboard(Root(source), {0, 0, 1, 1, 2}), code::kOk); break;
        }
        const CTextPos place = PlaceIn(c.body, c.index);
        const int32_t stepsBefore = target.Control().GetUndoJournal()->GetUndoCount();
        EXPECT_EQ(CanPasteFromClipboard(Root(target), place), c.answer);
        // The status callback's question: is there anything the paste takes, whatever the place.
        EXPECT_EQ(CanPasteClipboard(0), c.data != ClipboardData::kEmpty);
        EXPECT_EQ(BodyUnits(target), c.body);
        EXPECT_EQ(target.Control().GetUndoJournal()->GetUndoCount(), stepsBefore);
    }
}

// One kind of data asked for: a kind the clipboard does not hold as a storage cannot be read, a
// kind with no check answers 0x01010001; the place is the one given, not the caret.
TEST_F(PasteCheckTest, KindsAreCheckedOneByOne) {
    ASSERT_EQ(CopyBlockToClipboard(Root(source), {0, 0, 1, 1, 2}), code::kOk);
    const std::u16string itemLine = u"XY\n" + test::Section(16) + u"\nZW";
    const CTextPos atField = PlaceIn(u"X" + test::FootnoteAnchor(1) + u"Y", 1);
    EXPECT_EQ(CheckPasteKind(Root(target), atField, paste_check::kText), Refusal(code::kIntoKind15Field));
    const CTextPos atEnd = PlaceIn(itemLine, static_cast<int32_t>(itemLine.size()));
    // The caret stands at the start, above the item's line.
    const CTextPos atStart = PlaceIn(itemLine, 0);
    EXPECT_EQ(CheckPasteKind(Root(target), atStart, paste_check::kBlock), Refusal(code::kBlockOverItemLine));
    EXPECT_EQ(CheckPasteKind(Root(target), atEnd, paste_check::kBlock), 0);
    EXPECT_EQ(CheckPasteKind(Root(target), atEnd, paste_check::kDocument), Refusal(code::kBadData));
    EXPECT_EQ(CheckPasteKind(Root(target), atStart, paste_check::kText), 0);
    EXPECT_EQ(CheckPasteKind(Root(target), atStart, 506), Refusal(code::kCannotPaste));
}

// The paste refuses the places its check refuses, with the text as before.
TEST_F(PasteCheckTest, PasteRefusesAFieldOfKind15) {
    ASSERT_EQ(CopyRangesToClipboard(Root(source), std::vector<CTransferRange>{{0, 0, 1, 5}}), code::kOk);
    const std::u16string fieldAt = u"X" + test::FootnoteAnchor(1) + u"Y";
    static_cast<void>(PlaceIn(fieldAt, 1));
    EXPECT_EQ(CClipboardCommands().Paste(Root(target)), Refusal(code::kIntoKind15Field));
    EXPECT_EQ(BodyUnits(target), fieldAt);
    static_cast<void>(PlaceIn(fieldAt, 0));
    EXPECT_EQ(CClipboardCommands().Paste(Root(target)), 0);
    EXPECT_EQ(BodyUnits(target), u"bc\nd" + fieldAt);
}

}  // namespace
}  // namespace vlk
