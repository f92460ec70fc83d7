/*
 * Exercises the import of stored text into a text store and the paragraph table that feeds it. A
 * pass structure carries the shared objects, such as the document, the stored texts and the
 * serializer, and several tests leave it empty to run one part alone. Paragraph headers are first
 * selected and filled into the reader's table; an import or a cell read then walks the stored
 * bytes. The checks cover the units written, the entries and items kept, the font keys collected,
 * and the exceptions raised for bad ranges.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/document/document_model.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_texts.h"
#include "control/recordstreams/text_export_context.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "tests/support/fixed_engine.h"

namespace vlk {

// The tests' access to the import context's unit writer.
struct TextImportContextProbe {
    // Reaches the private writer so that a test can attach a store itself and call a single
    // writing step without running ImportText.
    static CTextUnitWriter& Writer(CTextImportContext& context) { return context.writer_; }
};

namespace {

// Leaves out the last unit of the store, its end mark, so a store with nothing written gives an
// empty list.
std::vector<char16_t> Units(CTextStore& store) {
    std::vector<char16_t> units;
    for (int32_t i = 0; i + 1 < store.GetCount(); ++i) {
        units.push_back(store.GetChar(i));
    }
    return units;
}

// Each anchor is a block of 14 units followed by one of 13, both opened by 0x1C and closed by
// 0x1F. The frame number takes two units of the first block, low half first: 0x12345 is written as
// 0x2345, 0x0001.
TEST(TextImportContext, FrameAnchorsAreTwentySevenUnits) {
    struct Case {
        int32_t frame;
        int32_t flag;
        std::vector<char16_t> units;
    };
    const Case cases[] = {
        {5, 1, {0x1C, 0, 14, 0, 48, 0xFFFF, 0x0107, 0x0010, 5, 0, 14, 0, 0, 0x1F,
                0x1C, 1, 7, 0, 0, 1, 0x1D, 2, 0x1E, 5, 0, 1, 0x1F}},
        {0x12345, 0, {0x1C, 0, 14, 0, 48, 0xFFFF, 0x0507, 0x0012, 0x2345, 0x0001, 14, 0, 0, 0x1F,
                      0x1C, 1, 7, 0, 0, 1, 0x1D, 2, 0x1E, 5, 0, 1, 0x1F}},
    };
    for (const Case& c : cases) {
        CTextStore store(nullptr, 0, false);
        CTextImportContext context{StoredTextPass{}};
        CTextUnitWriter& writer = TextImportContextProbe::Writer(context);
        ASSERT_TRUE(writer.Attach(&store, -1));
        context.WriteFrameAnchor(c.frame, c.flag);
        writer.Detach();
        EXPECT_EQ(Units(store), c.units) << c.frame;
    }
}

// The pass is empty, so there is no document to write into, and the import must raise instead of
// returning a code.
TEST(TextImportContext, ImportTextWithoutADocumentRaises) {
    CStoredParagraphReader paragraphs{StoredTextPass{}};
    CTextImportContext context{StoredTextPass{}};
    EXPECT_THROW(context.ImportText(paragraphs, 0, 1), plat::CException);
}

// The entry starts at byte 2 and claims 5 bytes, so it would end at 7 in a text of 3. The range
// has to be checked before any unit is written, because the exception must leave the body as it
// was.
TEST(TextImportContext, AParagraphBeyondTheStoredTextFailsTheImportBeforeItIsConverted) {
    testing::FixedEngine engine;
    ASSERT_EQ(engine.Create(), 1);
    CStoredTexts texts;
    StoredTextBuffers* main = texts.PrepareTextBuffers(StoredTextWhich::kMain);
    ASSERT_NE(main, nullptr);
    const std::vector<uint8_t> bytes = {'a', 'b', 'c'};
    const std::vector<uint32_t> words(3, 0);
    ASSERT_TRUE(main->bytes->Insert(0, bytes));
    ASSERT_TRUE(InsertStoredWords(*main->words, 0, words));
    main->length = 3;
    StoredTextPass pass;
    pass.document = GetDocumentModel(engine.Control());
    pass.texts = &texts;
    CStoredParagraphReader paragraphs(pass);
    StoredLineRecord header;
    header.position = 2;
    header.lengthBytes = 5;
    paragraphs.SelectParagraph(0);
    paragraphs.FillParagraphEntry(0, header);
    CTextImportContext context(pass);
    EXPECT_THROW(context.ImportText(paragraphs, 0, 1), plat::CArchiveException);
    ASSERT_NE(engine.Body(), nullptr);
    EXPECT_EQ(engine.Body()->GetCount(), 1) << "the body keeps only its end mark";
}

// The bases live in the serializer, which the reader and the importer share through the pass. The
// value is -1 until the body is read for import, so numbers asked for earlier would have no base.
TEST(StoredParagraphReader, AnImportOfTheBodyFixesTheFrameNumberBases) {
    CRecordSerializer serializer{RecordSerializerDocument{}};
    StoredTextPass pass;
    pass.serializer = &serializer;
    CStoredParagraphReader paragraphs(pass);
    CTextImportContext importer(pass);
    EXPECT_EQ(serializer.FrameBodies().NextSimpleBoxNumber(), -1);
    paragraphs.ReadForImport(importer, 0, -1, 0, nullptr);
    EXPECT_EQ(serializer.FrameBodies().NextSimpleBoxNumber(), 0) << "no frames before: numbering starts at 0";
}

// Selecting index 4 in an empty table creates entries 0 to 4. A start of -1 marks an entry that no
// header has filled yet, while its length is already 0 and adds nothing to a total.
TEST(StoredParagraphReader, SelectingAParagraphAppendsEmptyEntriesUpToIt) {
    CStoredParagraphReader paragraphs{StoredTextPass{}};
    paragraphs.SelectParagraph(4);
    ASSERT_EQ(paragraphs.ParagraphCount(), 5);
    EXPECT_EQ(paragraphs.CurrentParagraph(), 4);
    for (int32_t n = 0; n < 5; ++n) {
        EXPECT_EQ(paragraphs.Entry(n).start, -1);
        EXPECT_EQ(paragraphs.Entry(n).beforeFlags, -1);
        EXPECT_EQ(paragraphs.Entry(n).length, 0);
    }
    paragraphs.SelectParagraph(1);
    EXPECT_EQ(paragraphs.ParagraphCount(), 5) << "selecting an existing entry appends nothing";
    EXPECT_THROW(paragraphs.SelectParagraph(0x10000), plat::CArchiveException);
    EXPECT_THROW(paragraphs.SelectParagraph(-1), plat::CArchiveException);
    // Unlike selecting, reading an entry does not extend the table, so the index just past the end
    // raises.
    EXPECT_THROW(paragraphs.Entry(5), plat::CArchiveException);
}

// Filling an entry adds its length to the total, 12 + 8 = 20, and its frames to the item list.
// Only the low byte of the page style is kept, so 0x182 becomes 0x82.
TEST(StoredParagraphReader, EntriesTakeTheHeaderAndTheirItems) {
    CStoredParagraphReader paragraphs{StoredTextPass{}};
    StoredLineRecord header;
    header.position = 40;
    header.lengthBytes = 12;
    header.pageStyle = 0x182;
    header.frames = {7, 9};
    paragraphs.SelectParagraph(0);
    paragraphs.FillParagraphEntry(0, header);
    header.position = 52;
    header.lengthBytes = 8;
    header.frames = {};
    paragraphs.SelectParagraph(1);
    paragraphs.FillParagraphEntry(1, header);
    EXPECT_EQ(paragraphs.TotalLength(), 20u);
    EXPECT_EQ(paragraphs.Entry(0).pageStyle, 0x82);
    EXPECT_EQ(paragraphs.ItemCount(), 2);
    paragraphs.SelectParagraph(0);
    // Items are asked for by their index within the selected paragraph, and the answer is the
    // position from the header, 40, rather than the frame number 9.
    EXPECT_EQ(paragraphs.ItemOfParagraph(1), 40);
    EXPECT_EQ(paragraphs.ItemOfParagraph(2), -1);
    StoredItemEntry item;
    ASSERT_TRUE(paragraphs.GetItemEntry(1, item));
    EXPECT_EQ(item.frame, 9u);
    EXPECT_FALSE(paragraphs.GetItemEntry(2, item));
    paragraphs.SelectParagraph(1);
    // The second paragraph was filled with no frames, so even its first index has no item; those
    // of the paragraph before must not show through.
    EXPECT_EQ(paragraphs.ItemOfParagraph(0), -1);
}

// The return value is the column, and the code and word come back through references. Past the end
// the result is -1 and the code is cleared, so a caller does not keep the 'F' of the call before.
TEST(StoredParagraphReader, MeasuredCharactersAndUsedFonts) {
    CStoredParagraphReader paragraphs{StoredTextPass{}};
    paragraphs.AddMeasuredChar(StoredMeasuredChar{10, 'F', 0x8000, 4});
    uint8_t code = 0;
    uint32_t word = 0;
    EXPECT_EQ(paragraphs.GetMeasuredChar(0, code, word), 4);
    EXPECT_EQ(code, 'F');
    EXPECT_EQ(word, 0x8000u);
    EXPECT_EQ(paragraphs.GetMeasuredChar(1, code, word), -1);
    EXPECT_EQ(code, 0);
    for (uint16_t key : {3, 5, 3}) {
        paragraphs.RecordUsedFont(key);
    }
    EXPECT_EQ(paragraphs.UsedFonts(), (std::vector<uint16_t>{3, 5}));
}

// A text may name every font key, each many times: the list keeps each once in the order met,
// in time of the keys met (a search of the list for each would take billions of steps here),
// and a reset forgets them all.
TEST(StoredParagraphReader, EveryFontKeyIsRecordedOnceInTheOrderMet) {
    CStoredParagraphReader paragraphs{StoredTextPass{}};
    std::vector<uint16_t> expected;
    for (int pass = 0; pass < 2; ++pass) {
        // The counter is 32 bits wide because it starts at 0x10000, which a uint16_t cannot hold;
        // the body sees 0xFFFF down to 0. Going downwards tells the order met apart from sorted
        // order.
        for (uint32_t key = 0xFFFF + 1; key-- > 0;) {
            paragraphs.RecordUsedFont(static_cast<uint16_t>(key));
            if (pass == 0) expected.push_back(static_cast<uint16_t>(key));
        }
    }
    EXPECT_EQ(paragraphs.UsedFonts(), expected);
    paragraphs.Reset(nullptr);
    EXPECT_TRUE(paragraphs.UsedFonts().empty());
    // Key 7 was recorded before the reset. It must be accepted again, so the reset has to clear
    // the record of keys met as well as the list.
    paragraphs.RecordUsedFont(7);
    EXPECT_EQ(paragraphs.UsedFonts(), (std::vector<uint16_t>{7}));
}

// In these bytes 0x11 is followed by a two-byte key, low byte first, and then one letter. Keys 5,
// 7 and 5 are met, and the result names 5 once.
TEST(StoredParagraphReader, ReadingACellsTextGivesTheFontKeysItUses) {
    CStoredParagraphReader paragraphs{StoredTextPass{}};
    CTextExportContext context{StoredTextPass{}, 4, 0};
    StoredTextBuffers cell;
    ASSERT_TRUE(cell.Prepare());
    const std::vector<uint8_t> bytes = {0x11, 5, 0, 'a', 0x11, 7, 0, 'b', 0x11, 5, 0, 'c'};
    ASSERT_TRUE(cell.bytes->Insert(0, bytes));
    // The word buffer must run parallel to the bytes, so it gets one zero word for each of the 12
    // bytes, control bytes included.
    ASSERT_TRUE(FillStoredWords(*cell.words, 0, static_cast<uint32_t>(bytes.size()), 0));
    cell.length = static_cast<uint32_t>(bytes.size());
    std::vector<uint16_t> keys;
    EXPECT_GT(paragraphs.ReadForCells(context, 0, 0, -1, &cell, &keys), 0);
    EXPECT_EQ(keys, (std::vector<uint16_t>{5, 7}));
}

}  // namespace
}  // namespace vlk
