#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/fileio/format_codes.h"
#include "control/textstore/text_accessor.h"
#include "platform/convlib/class_information.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/clipboard/transfer_item_units.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

namespace code = transfer_code;

using test::Field;
using test::FootnoteAnchor;
using test::FootnoteReference;
using test::Param;
using test::Section;

// Correction mode, as the document object reports it.
class CorrectionSite final : public IEditDocumentSite {
public:
    uint32_t StateWord() const override { return kCorrectionModeBit; }
};

std::vector<uint8_t> StreamBytes(plat::IStorage* storage, const std::u16string& name) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(name.c_str(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) {
        return {};
    }
    std::vector<uint8_t> bytes(1 << 16);
    uint32_t read = 0;
    EXPECT_TRUE(plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
    bytes.resize(read);
    return bytes;
}

std::u16string TextOf(CTextStore& store) {
    std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
    EXPECT_EQ(store.GetChars(0, store.GetCount() - 1, units.data()), store.GetCount() - 1);
    return units;
}

class TransferRangeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(source.Create(), 1); }

    CEditPublic& Root(testing::FixedEngine& engine) { return *GetEditRoot(engine.Control()); }
    CTextStore& Footnotes(testing::FixedEngine& engine) {
        CTextStore* notes = nullptr;
        EXPECT_TRUE(Root(engine).GetTextStores()->GetStore(CDocTextStores::kFootnoteStoreId, notes));
        return *notes;
    }
    int32_t Transfer(int32_t type, int32_t start, int32_t end, int32_t request, CTransferContent* content = nullptr) {
        CTransferOp operation(&Root(source));
        return operation.TransferRange({type, 0, start, end}, request, content);
    }

    testing::FixedEngine source;
};

// A copied range with a footnote reference and a styled, carriage-returned text becomes a
// native document that another control loads: the text (carriage return as line feed), the
// referenced footnote's entry and the footnote text's closing anchor, the styles and fonts, and
// "PasteProperty" naming the source. The source stays as it was.
TEST_F(TransferRangeTest, CopiedRangeLoadsIntoAnotherControl) {
    const std::u16string copied = u"ab\rc" + FootnoteReference(2) + u"de";
    source.SetBodyText(copied + u"\nxyz");
    CTextStore& notes = Footnotes(source);
    const std::u16string entries = FootnoteAnchor(1) + u"first" + FootnoteAnchor(2) + u"second";
    ASSERT_EQ(notes.InsertChars(0, static_cast<int32_t>(entries.size()), entries.data()),
              static_cast<int32_t>(entries.size()));
    CTextAttrRecord styled = CTextAttrRecord::Blank();
    styled.StyleFormatId = 0;
    styled.Font = 0;
    ASSERT_EQ(source.Body()->SetCharAttrs(0, 1, &styled), 1);

    CTransferContent content;
    ASSERT_EQ(Transfer(0, 0, static_cast<int32_t>(copied.size()), CTransferOp::kRequestCopy, &content), code::kOk);
    EXPECT_EQ(TextOf(*source.Body()), copied + u"\nxyz");
    EXPECT_EQ(content.text, u"ab\ncde");
    EXPECT_EQ(content.unicodeText, u"ab\r\ncde");
    EXPECT_EQ(content.ansiText, (std::vector<uint8_t>{'a', 'b', '\r', '\n', 'c', 'd', 'e'}));

    plat::ComPtr<plat::IStorage> image;
    ASSERT_TRUE(plat::Succeeded(plat::OpenMemoryStorage(content.document, plat::STGM_READ, image.Out())));
    plat::ClassInformation info;
    ASSERT_TRUE(plat::Succeeded(plat::ReadClassInformation(image.Get(), info)));
    EXPECT_EQ(info.converterName, converter_name::kVersion8);
    for (const char16_t* name : {u"DocumentText", u"Footnote", u"Font", u"Header", u"PasteProperty"}) {
        EXPECT_FALSE(StreamBytes(image.Get(), name).empty()) << std::string(name, name + std::char_traits<char16_t>::length(name));
    }
    CPasteProperty property;
    ASSERT_EQ(DecodePasteProperty(StreamBytes(image.Get(), u"PasteProperty"), property), code::kOk);
    EXPECT_EQ(property.rangeType, 0);
    EXPECT_EQ(property.sourceSerial, source.Control().GetSerial());
    EXPECT_EQ(property.editState, 1);
    EXPECT_EQ(property.paraEnd, 2);  // no paragraph end at its end, a line end inside

    testing::FixedEngine target;
    ASSERT_EQ(target.Create(), 1);
    ASSERT_EQ(target.Control().LoadFromStorage(image.Get(), format_code::kVersion8, 0, true), 1);
    EXPECT_EQ(TextOf(*target.Body()), u"ab\nc" + FootnoteReference(2) + u"de");
    EXPECT_EQ(TextOf(Footnotes(target)),
              FootnoteAnchor(2) + u"second" + FootnoteAnchor(0xFFFF) + Param(u"Note"));
}

// A copy without a footnote reference writes no footnote text; a range of whole paragraphs
// (type 7) ends with one line feed and tells so.
TEST_F(TransferRangeTest, FootnoteTextOnlyWithAReference) {
    source.SetBodyText(u"plain text");
    CTransferContent content;
    ASSERT_EQ(Transfer(7, 0, 0, CTransferOp::kRequestCopy, &content), code::kOk);
    plat::ComPtr<plat::IStorage> image;
    ASSERT_TRUE(plat::Succeeded(plat::OpenMemoryStorage(content.document, plat::STGM_READ, image.Out())));
    EXPECT_TRUE(StreamBytes(image.Get(), u"Footnote").empty());
    EXPECT_TRUE(StreamBytes(image.Get(), u"FootnotePositionTables").empty());
    EXPECT_EQ(content.property.paraEnd, 1);
    testing::FixedEngine target;
    ASSERT_EQ(target.Create(), 1);
    ASSERT_EQ(target.Control().LoadFromStorage(image.Get(), format_code::kVersion8, 0, true), 1);
    EXPECT_EQ(TextOf(*target.Body()), u"plain text\n");
}

// A cut removes the range and the text of the footnote it referenced, in one undo step; undo
// brings both back.
TEST_F(TransferRangeTest, CutRemovesRangeAndItsFootnote) {
    const std::u16string body = u"ab" + FootnoteReference(1) + u"cd\nef";
    source.SetBodyText(body);
    CTextStore& notes = Footnotes(source);
    const std::u16string entries = FootnoteAnchor(1) + u"note";
    const std::u16string notesBefore = entries + TextOf(notes);
    ASSERT_EQ(notes.InsertChars(0, static_cast<int32_t>(entries.size()), entries.data()),
              static_cast<int32_t>(entries.size()));
    source.Control().GetUndoJournal()->StoreUndoStep();

    CTransferContent content;
    ASSERT_EQ(Transfer(0, 1, 4 + 13, CTransferOp::kRequestCut, &content), code::kOk);
    EXPECT_EQ(TextOf(*source.Body()), u"a\nef");
    EXPECT_EQ(TextOf(notes), notesBefore.substr(entries.size()));
    EXPECT_EQ(content.text, u"bcd");

    ASSERT_EQ(source.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(TextOf(*source.Body()), body);
    EXPECT_EQ(TextOf(notes), notesBefore);
}

// In correction mode a cut leaves the characters in place inside a deletion mark (kind 66).
TEST_F(TransferRangeTest, CorrectionModeCutMarksTheText) {
    source.SetBodyText(u"abcdef");
    CorrectionSite site;
    Root(source).SetDocumentSite(&site);
    CTransferContent content;
    EXPECT_EQ(Transfer(0, 1, 4, CTransferOp::kRequestCut, &content), code::kOk);
    const std::u16string text = TextOf(*source.Body());
    EXPECT_EQ(text.substr(0, 1), u"a");
    ASSERT_GT(text.size(), 6u);
    EXPECT_EQ(text[1], 0x1C);
    EXPECT_EQ(text[5], 66);
    EXPECT_NE(text.find(u"bcd"), std::u16string::npos);
    EXPECT_EQ(content.text, u"bcd");
    Root(source).SetDocumentSite(nullptr);
}

// The checks refuse before anything changes: the document and the content handed out stay as
// they were.
TEST_F(TransferRangeTest, ChecksRefuseAndChangeNothing) {
    struct Case {
        const char* what;
        std::u16string body;
        int32_t type;
        int32_t start;
        int32_t end;
        int32_t request;
        bool correction;
        int32_t expected;
    };
    const std::u16string mark = Field(65, 0, u"") + Param(u"ins");
    const std::u16string protectedField = Field(20, 0x400, u"");
    const std::vector<Case> cases = {
        {"half a structure pair", Section(48) + u"ab\ncd", 3, 0, 14, CTransferOp::kRequestCopy, false, code::kHalfPair},
        {"structure in characters", Section(48) + u"a" + Section(49), 0, 0, 25, CTransferOp::kRequestCopy, false,
         code::kStructureInChars},
        {"protected content cut", u"ab" + protectedField + u"cd", 0, 1, 16, CTransferOp::kRequestCut, false,
         code::kProtected},
        {"cut from inside a mark", u"x" + mark + u"y", 0, 1 + 12 + 8, 24, CTransferOp::kRequestCut, false,
         code::kLoneParameter},
        {"a lone parameter", u"a" + Param(u"p") + u"b", 0, 0, 15, CTransferOp::kRequestCopy, false, code::kLoneParameter},
        {"correction mode, line units", u"abc\ndef", 3, 0, 4, CTransferOp::kRequestCut, true, code::kCorrectionRange},
        {"correction mode, rectangle", u"abc\ndef", 5, 0, 4, CTransferOp::kRequestCut, true, code::kCorrectionRange},
        {"a delete that cuts a parameter", u"a" + Field(20, 0, u"") + Param(u"pp") + u"b", 0, 1, 21,
         CTransferOp::kRequestDelete, false, code::kBadStructure},
        {"a delete from inside a parameter", u"a" + Field(20, 0, u"") + Param(u"pp") + u"b", 0, 21, 27,
         CTransferOp::kRequestDelete, false, code::kBadStructure},
        {"an empty range", u"abc", 0, 2, 2, CTransferOp::kRequestCopy, false, code::kEmptyRange},
        {"a rectangle", u"abc", 5, 0, 2, CTransferOp::kRequestCopy, false, code::kBadStructure},
    };
    CorrectionSite site;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source.SetBodyText(c.body);
        Root(source).SetDocumentSite(c.correction ? &site : nullptr);
        CTransferContent content;
        content.text = u"before";
        EXPECT_EQ(Transfer(c.type, c.start, c.end, c.request, &content), c.expected);
        EXPECT_EQ(TextOf(*source.Body()), c.body);
        EXPECT_EQ(content.text, u"before");
        EXPECT_TRUE(content.document.empty());
    }
    Root(source).SetDocumentSite(nullptr);
}

// Several ranges make one transfer document, their texts one after another and each
// referenced footnote by itself; a cut removes them all in one undo step. Ranges that overlap
// are refused.
TEST_F(TransferRangeTest, SeveralRangesGoAsOne) {
    const std::u16string body = u"ab" + FootnoteReference(1) + u"cd\nef" + FootnoteReference(3) + u"gh";
    source.SetBodyText(body);
    CTextStore& notes = Footnotes(source);
    const std::u16string entries = FootnoteAnchor(1) + u"one" + FootnoteAnchor(2) + u"two" + FootnoteAnchor(3) + u"three";
    ASSERT_EQ(notes.InsertChars(0, static_cast<int32_t>(entries.size()), entries.data()),
              static_cast<int32_t>(entries.size()));
    source.Control().GetUndoJournal()->StoreUndoStep();
    const int32_t second = 2 + 13 + 3 + 2;  // "gh" after the second reference
    const std::vector<CTransferRange> ranges = {{0, 0, second - 1, second + 13}, {0, 0, 0, 2 + 13}};

    CTransferOp operation(&Root(source));
    CTransferContent content;
    ASSERT_EQ(operation.TransferRanges(ranges, CTransferOp::kRequestCut, &content), code::kOk);
    EXPECT_EQ(content.text, u"f\nab");
    EXPECT_EQ(TextOf(*source.Body()), u"cd\negh");

    plat::ComPtr<plat::IStorage> image;
    ASSERT_TRUE(plat::Succeeded(plat::OpenMemoryStorage(content.document, plat::STGM_READ, image.Out())));
    testing::FixedEngine target;
    ASSERT_EQ(target.Create(), 1);
    ASSERT_EQ(target.Control().LoadFromStorage(image.Get(), format_code::kVersion8, 0, true), 1);
    EXPECT_EQ(TextOf(*target.Body()), u"f" + FootnoteReference(3) + u"ab" + FootnoteReference(1));
    EXPECT_EQ(TextOf(Footnotes(target)),
              FootnoteAnchor(3) + u"three" + FootnoteAnchor(1) + u"one" + FootnoteAnchor(0xFFFF) + Param(u"Note"));

    ASSERT_EQ(source.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(TextOf(*source.Body()), body);
    const std::vector<CTransferRange> overlapping = {{0, 0, 0, 4}, {0, 0, 3, 6}};
    EXPECT_EQ(operation.TransferRanges(overlapping, CTransferOp::kRequestCut, &content), code::kBadStructure);
    EXPECT_EQ(TextOf(*source.Body()), body);
}

// The ranges of the range list, taken in list order, cut as one.
TEST_F(TransferRangeTest, TheRangeListIsCutAsOne) {
    source.SetBodyText(u"abcdefgh");
    CEditRange& list = Root(source).GetRanges();
    for (const auto& [start, end] : {std::pair{5, 7}, std::pair{1, 3}}) {
        CTextPos anchor;
        anchor.CharIndex = start;
        CTextPos extent;
        extent.CharIndex = end;
        auto unit = std::make_unique<CRangeUnit>();
        unit->Begin(CRangeUnit::kTypeCharacters, anchor, extent);
        unit->Extend(extent);
        list.Append(std::move(unit));
    }
    const std::vector<CTransferRange> ranges = CTransferOp::RangesOf(list);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].start, 5);
    EXPECT_EQ(ranges[1].end, 3);
    CTransferOp operation(&Root(source));
    CTransferContent content;
    ASSERT_EQ(operation.TransferRanges(ranges, CTransferOp::kRequestCut, &content), code::kOk);
    EXPECT_EQ(content.text, u"fg\nbc");
    EXPECT_EQ(TextOf(*source.Body()), u"adeh");
    list.ReleaseAll();
}

// DeleteChars removes the span in one step and tells when a removed field asks for a redraw.
TEST_F(TransferRangeTest, DeleteCharsReportsFieldsToUpdate) {
    source.SetBodyText(u"ab" + Field(20, 1, u"") + u"cd");
    CTransferOp operation(&Root(source));
    int32_t removed = 0;
    bool updateNeeded = false;
    ASSERT_EQ(operation.DeleteChars(0, 1, 15, removed, updateNeeded), code::kOk);
    EXPECT_EQ(removed, 14);
    EXPECT_TRUE(updateNeeded);
    EXPECT_EQ(TextOf(*source.Body()), u"ad");
}

// A rendering on demand writes the transfer document of a range it could not cut, telling so in
// "PasteProperty"; the store text is the plain text of a whole text.
TEST_F(TransferRangeTest, RenderingTellsWhetherTheRangeCouldGo) {
    const std::u16string body = u"ab" + Field(20, 0x400, u"") + Param(u"kept") + u"cd";
    source.SetBodyText(body);
    CTransferOp operation(&Root(source));
    CTransferContent content;
    ASSERT_EQ(operation.RenderRange({0, 0, 1, static_cast<int32_t>(body.size())}, content), code::kOk);
    EXPECT_EQ(content.property.editState, code::kProtected);
    EXPECT_EQ(content.text, u"bkeptcd");
    CPasteProperty written;
    plat::ComPtr<plat::IStorage> image;
    ASSERT_TRUE(plat::Succeeded(plat::OpenMemoryStorage(content.document, plat::STGM_READ, image.Out())));
    ASSERT_EQ(DecodePasteProperty(StreamBytes(image.Get(), u"PasteProperty"), written), code::kOk);
    EXPECT_EQ(written.editState, code::kProtected);
    EXPECT_EQ(TextOf(*source.Body()), body);
    EXPECT_EQ(operation.GetStoreText(0), u"abkeptcd");
    EXPECT_EQ(operation.GetStoreText(77), u"");
}

// DeleteParaChars tells when a removed field carried its update flag, also inside a parameter.
TEST_F(TransferRangeTest, DeleteParaCharsReportsMarkedFields) {
    const std::u16string body = u"ab" + Field(20, 0, u"") + Param(u"x" + Field(21, 1, u"")) + u"cd";
    source.SetBodyText(body);
    CDocumentModel& model = *GetDocumentModel(source.Control());
    void* made = nullptr;
    const AreaDescriptor area{AreaDescriptor::kBody, 0, 0, 0};
    ASSERT_NE(model.CreateAreaObject(area_object_type::kTextAccessor, made, &area), 0);
    auto* accessor = static_cast<CTextAccessor*>(static_cast<CAreaObject*>(made));
    bool marked = true;
    EXPECT_EQ(CTransferOp::DeleteParaChars(*accessor, 0, 2, marked), 2);
    EXPECT_FALSE(marked);
    const auto rest = static_cast<int32_t>(body.size()) - 4;
    EXPECT_EQ(CTransferOp::DeleteParaChars(*accessor, 0, rest, marked), rest);
    EXPECT_TRUE(marked);
    EXPECT_EQ(CTransferOp::DeleteParaChars(*accessor, 1, 5, marked), 0);
    EXPECT_EQ(TextOf(*source.Body()), u"cd");
    accessor->Release();
}

// The link texts are written as comma-separated values: by paragraphs in records of the link
// item number of fields, or by blanks.
TEST_F(TransferRangeTest, LinkTextsAreWrittenAsCsv) {
    source.SetBodyText(u"a\n12\nb");
    CTransferOp operation(&Root(source));
    test::ByteStream paragraphs;
    TransferWriteRequest request{.data = &paragraphs, .formatCode = format_code::kLinkText1, .linkItemNumber = 3};
    ASSERT_EQ(operation.WriteToData(request), code::kOk);
    EXPECT_EQ(std::string(paragraphs.bytes.begin(), paragraphs.bytes.end()), "\"a\",12,\"b\"\r\n");

    source.SetBodyText(u"x  y\tz");
    test::ByteStream blanks;
    request = {.data = &blanks, .formatCode = format_code::kLinkText2};
    ASSERT_EQ(operation.WriteToData(request), code::kOk);
    EXPECT_EQ(std::string(blanks.bytes.begin(), blanks.bytes.end()), "x,y,z");

    // In UTF-16 a link text goes as plain lines: its bytes are no 8-bit text to split.
    source.SetBodyText(u"a\n12");
    test::ByteStream wide;
    request = {.data = &wide, .formatCode = format_code::kLinkText1, .unicode = true, .linkItemNumber = 3};
    ASSERT_EQ(operation.WriteToData(request), code::kOk);
    EXPECT_EQ(wide.bytes, (std::vector<uint8_t>{0xFF, 0xFE, 'a', 0, 0x0D, 0, 0x0A, 0, '1', 0, '2', 0}));
}

// A write of the selection writes the range list's ranges alone, in list order, each on lines of
// its own, of any range type but a rectangle; with none listed, a rectangle or ranges that
// overlap it writes nothing and answers -90.
TEST_F(TransferRangeTest, SelectionWritesTheListedRanges) {
    source.SetBodyText(u"abc\ndefgh");
    CEditRange& list = Root(source).GetRanges();
    const auto list_range = [&list](int32_t type, int32_t start, int32_t end) {
        CTextPos anchor;
        anchor.CharIndex = start;
        CTextPos extent;
        extent.CharIndex = end;
        auto unit = std::make_unique<CRangeUnit>();
        unit->Begin(type, anchor, extent);
        unit->Extend(extent);
        list.Append(std::move(unit));
    };
    CTransferOp operation(&Root(source));
    const auto write = [&operation](bool unicode, std::string& out) {
        test::ByteStream data;
        TransferWriteRequest request{.data = &data, .formatCode = format_code::kText, .unicode = unicode,
                                     .selectionOnly = true};
        const int32_t result = operation.WriteToData(request);
        out.assign(data.bytes.begin(), data.bytes.end());
        return result;
    };
    std::string written;
    EXPECT_EQ(write(false, written), engine_result::kNoSingleRange);
    EXPECT_EQ(written, "");

    list_range(CRangeUnit::kTypeCharacters, 2, 6);
    ASSERT_EQ(write(false, written), code::kOk);
    EXPECT_EQ(written, "c\r\nde");
    ASSERT_EQ(write(true, written), code::kOk);
    EXPECT_EQ(written, std::string("\xFF\xFE" "c\0\r\0\n\0d\0e\0", 12));

    list_range(CRangeUnit::kTypeCharacters, 7, 8);
    ASSERT_EQ(write(false, written), code::kOk);
    EXPECT_EQ(written, "c\r\nde\r\ng");
    list_range(CRangeUnit::kTypeCharacters, 0, 2);
    ASSERT_EQ(write(false, written), code::kOk);
    EXPECT_EQ(written, "c\r\nde\r\ng\r\nab");
    list_range(CRangeUnit::kTypeCharacters, 5, 8);
    EXPECT_EQ(write(false, written), engine_result::kNoSingleRange);
    EXPECT_EQ(written, "");
    list.ReleaseAll();

    // A whole-text range writes the whole text; a rectangle cannot be written as text.
    list_range(CRangeUnit::kTypeWholeText, 5, 6);
    ASSERT_EQ(write(false, written), code::kOk);
    EXPECT_EQ(written, "abc\r\ndefgh");
    list.ReleaseAll();
    list_range(CRangeUnit::kTypeRectangle, 0, 2);
    EXPECT_EQ(write(false, written), engine_result::kNoSingleRange);
    list.ReleaseAll();
}

// DeleteSpan takes whole paragraphs with their breaks, and nothing of a paragraph not laid out.
TEST_F(TransferRangeTest, DeleteSpanTakesWholeParagraphs) {
    source.SetBodyText(u"ab\ncd\nef\ngh");
    CTransferOp operation(&Root(source));
    int32_t removed = -1;
    ASSERT_EQ(operation.DeleteSpan(0, 1, 2, removed), 1);
    EXPECT_EQ(removed, 6);
    EXPECT_EQ(TextOf(*source.Body()), u"ab\ngh");
    ASSERT_EQ(operation.DeleteSpan(0, 1, 1, removed), 1);
    EXPECT_EQ(TextOf(*source.Body()), u"ab\n");
    EXPECT_EQ(operation.DeleteSpan(0, 1, 0, removed), 0);
    ASSERT_EQ(operation.DeleteSpan(0, 5, 6, removed), 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(TextOf(*source.Body()), u"ab\n");
}

// A summary's sentences in one transfer document: a sentence that does not end its paragraph is
// followed by a line end when the next one lies in another paragraph; a lone unit 3 becomes a
// blank and a lone unit 6 nothing. Sentences out of order, outside the body or none are refused.
TEST_F(TransferRangeTest, SummarySentencesMakeOneDocument) {
    source.SetBodyText(u"一。二。\n三。\x03\x06四。");
    CTransferOp operation(&Root(source));
    const std::vector<CTransferRange> sentences = {{0, 0, 0, 2}, {0, 0, 5, 7}, {0, 0, 7, 8}, {0, 0, 8, 9}, {0, 0, 9, 11}};
    CTransferContent content;
    ASSERT_EQ(operation.CopySummaryContents(sentences, content), code::kOk);
    plat::ComPtr<plat::IStorage> image;
    ASSERT_TRUE(plat::Succeeded(plat::OpenMemoryStorage(content.document, plat::STGM_READ, image.Out())));
    testing::FixedEngine target;
    ASSERT_EQ(target.Create(), 1);
    ASSERT_EQ(target.Control().LoadFromStorage(image.Get(), format_code::kVersion8, 0, true), 1);
    EXPECT_EQ(TextOf(*target.Body()), u"一。\n三。 四。");

    const std::vector<std::vector<CTransferRange>> refused = {
        {}, {{0, 0, 5, 7}, {0, 0, 0, 2}}, {{0, 0, 0, 3}, {0, 0, 2, 4}}, {{0, 0, 9, 12}}, {{0, 1, 0, 2}}};
    for (const std::vector<CTransferRange>& bad : refused) {
        CTransferContent none;
        EXPECT_EQ(operation.CopySummaryContents(bad, none), bad.empty() ? code::kEmptyRange : code::kBadStructure)
            << bad.size();
        EXPECT_TRUE(none.document.empty());
    }
}

}  // namespace
}  // namespace vlk
