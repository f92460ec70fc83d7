/*
 * Saves documents into in-memory storages, loads them back, and checks what survives, what is
 * dropped and which code a refused or damaged load or save returns. The usual path is one Document
 * that is filled and saved, a storage that may then be altered by hand, and a second Document that
 * loads it, so that nothing left in the first one's memory can hide a loss. The storage helpers
 * work on raw elements below the engine, which lets a test plant, damage or compare streams that
 * the engine itself would not show. Two fixtures built on the common one cover elements that the
 * engine carries from load to save without interpreting them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control/clipboard/transfer_error.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/fileio/doc_element_info.h"
#include "control/styles/grouping_file_table.h"
#include "control/fileio/document_io_flags.h"
#include "control/fileio/native_file_catalogue.h"
#include "control/links/merge_item_list.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_position_table.h"
#include "platform/storage/memory_storage.h"
#include "platform/text/font_service.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace io = document_io;

constexpr int32_t kFormat = io::kCurrentNamed;
// STGM_CREATE replaces an element of the same name, so writing a stream that a save has already
// made overwrites it instead of failing. The tests that damage a stream depend on this.
constexpr uint32_t kStreamMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;

// A control with a running engine for the length of a scope. The constructor uses EXPECT because
// gtest's ASSERT macros return from the function, which a constructor does not allow. The
// destructor's body runs before the members are destroyed, so the engine is shut down while the
// control and the site still exist.
class Document {
public:
    Document() { EXPECT_EQ(CreateEngine(control, site), 1); }
    ~Document() { control.DestroyEngine(); }

    CDocumentModel& Model() { return *GetDocumentModel(control); }
    // Looks the store up again on each call, so a caller that asks after a load gets the store the
    // model holds then, not one remembered from before.
    CTextStore& Body() {
        CTextStore* body = nullptr;
        EXPECT_TRUE(Model().GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
        return *body;
    }
    // The last argument, true, asks for the engine's own result codes, where 1 is success. With
    // false the same calls return host message codes, where 0 is success; the test of message
    // codes calls the control directly for that reason.
    int32_t Save(plat::IStorage* storage, uint32_t flags = io::kWholeDocument) {
        return control.SaveToStorage(storage, kFormat, flags, true);
    }
    // With the default flags this is a whole load. The lazy-reading test passes io::kFast instead,
    // and the refusal tests pass other formats and flags.
    int32_t Load(plat::IStorage* storage, int32_t format = kFormat, uint32_t flags = io::kWholeDocument) {
        return control.LoadFromStorage(storage, format, flags, true);
    }

    // Must stay declared before the site: members are initialised in this order, and the site is
    // built from a reference to the control.
    CVireonControl control;
    HeadlessUndoSite site{control};
};

// The caller owns the storage through the returned pointer. Since each call makes a new, empty
// one, any element found in it later was put there by a save or by the test.
plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    return storage;
}

// Lists the top level alone; what a nested storage holds is not included. The set removes the
// order of enumeration, so two listings can be compared directly.
std::set<std::u16string> ElementNames(plat::IStorage* storage) {
    std::vector<plat::StatStg> elements;
    EXPECT_EQ(storage->EnumElements(&elements), plat::S_OK);
    std::set<std::u16string> names;
    for (const plat::StatStg& element : elements) names.insert(element.name);
    return names;
}

// Writes raw bytes under the name without going through the engine, replacing an existing stream.
// A failed ASSERT leaves just this helper: the calling test is marked as failed but runs on.
void PutStream(plat::IStorage* storage, const char16_t* name, const std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, kStreamMode, stream.Out()), plat::S_OK);
    uint32_t written = 0;
    ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
}

// A stream that cannot be opened gives an empty vector, the same as a stream without bytes, so a
// caller that must tell the two apart has to look at ElementNames first. One read of up to 4096
// bytes is made, which is as far as a comparison through this helper reaches.
std::vector<uint8_t> StreamBytes(plat::IStorage* storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(name, kReadMode, stream.Out()))) return {};
    std::vector<uint8_t> bytes(4096);
    uint32_t read = 0;
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK);
    // Cuts the buffer to what was read, since otherwise the zeros behind a short stream would
    // count in comparisons.
    bytes.resize(read);
    return bytes;
}

// The body's units with their records.
struct BodyContent {
    std::u16string units;
    std::vector<CTextAttrRecord> records;
    // Member by member: all units first, then the records in order, so a text with the right
    // characters but a changed attribute is unequal.
    bool operator==(const BodyContent&) const = default;
};

// Takes the whole body including its closing unit, since the count is one higher than the length
// of the inserted text. Both vectors are sized before the call because the store writes through
// the bare pointers.
BodyContent ContentOf(CTextStore& body) {
    BodyContent content;
    content.units.resize(static_cast<size_t>(body.GetCount()));
    content.records.resize(content.units.size());
    const int32_t got = body.GetCharsAndAttrs(0, body.GetCount(), content.units.data(), content.records.data());
    // A negative result is clamped to 0, because as a size_t it would turn into a huge length.
    // Both vectors are then cut to what was delivered, so a short read shows up as a difference.
    content.units.resize(static_cast<size_t>(std::max(got, 0)));
    content.records.resize(content.units.size());
    return content;
}

// The environment is a member, so it exists before the body of a test or the constructor of a
// derived fixture creates its first Document, and it outlives the documents made there.
class DocumentStorageTest : public ::testing::Test {
protected:
    document_test::FixedDocumentEnvironment environment;
};

TEST_F(DocumentStorageTest, NewEmptyDocumentWritesItsStylesAndFontsButNoText) {
    Document document;
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    // A text left from an earlier save of the same storage goes with the empty body.
    PutStream(storage.Get(), u"DocumentText", {1, 2, 3});
    // The planted DocumentText is already in the storage here, so its absence below shows that the
    // save removes a stale stream and does not merely skip writing one.
    ASSERT_EQ(document.Save(storage.Get()), 1);
    const std::set<std::u16string> names = ElementNames(storage.Get());
    // A new document has no styles, marks or footnotes of its own.
    for (const char16_t* written : {u"DocumentViewStyles", u"DocumentEditStyles", u"Font"}) {
        EXPECT_TRUE(names.contains(written));
    }
    for (const char16_t* absent : {u"DocumentText", u"DocumentTextPositionTables", u"MarkTag", u"AbstractRange",
                                   u"Footnote", u"FootnotePositionTables"}) {
        // The names are plain ASCII, so narrowing them unit by unit gives a readable failure
        // message; a char16_t pointer would not print as text.
        EXPECT_FALSE(names.contains(absent)) << std::string(absent, absent + std::char_traits<char16_t>::length(absent));
    }

    // The storage loads back into an empty document.
    Document fresh;
    ASSERT_EQ(fresh.Load(storage.Get()), 1);
    // An empty body counts 1, not 0, because of its closing unit.
    EXPECT_EQ(fresh.Body().GetCount(), 1);
}

// A selection save needs a selected range: none (no edit root object yet, or an empty range
// list) gives -90, ranges that select nothing -98, and nothing is written.
TEST_F(DocumentStorageTest, ASelectionSaveWithoutRangesIsRefused) {
    Document document;
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    // Has to run before GetEditRoot is called, since this first refusal is the case where no edit
    // root exists yet.
    EXPECT_EQ(document.Save(storage.Get(), io::kSaveRange), engine_result::kNoSingleRange);
    CEditPublic* root = GetEditRoot(document.control);
    ASSERT_NE(root, nullptr);
    // The root exists now but its range list is empty, and the code is the same as without a root.
    EXPECT_EQ(document.Save(storage.Get(), io::kSaveRange), engine_result::kNoSingleRange);
    // Units that were never begun select nothing. With entries in the list the refusal changes
    // from "no range" to "empty range".
    for (int i = 0; i < 2; ++i) root->GetRanges().Append(std::make_unique<CRangeUnit>());
    EXPECT_EQ(document.Save(storage.Get(), io::kSaveRange), transfer_code::kEmptyRange);
    EXPECT_TRUE(ElementNames(storage.Get()).empty());
}

// Several selected ranges are saved as one document holding their texts alone, in list order;
// the document itself keeps its text.
TEST_F(DocumentStorageTest, ASelectionSaveOfSeveralRangesWritesTheirTextsAlone) {
    Document document;
    const std::u16string text = u"abcdefgh";
    ASSERT_EQ(document.Body().InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    CEditPublic* root = GetEditRoot(document.control);
    ASSERT_NE(root, nullptr);
    // Appends a range from start up to but not including end: of "abcdefgh", add(1, 3) selects
    // "bc" and add(5, 7) selects "fg".
    const auto add = [&](int32_t start, int32_t end) {
        CTextPos anchor;
        // CharIndex and Item get the same number, so both members of a position name the same
        // place in this plain text.
        anchor.CharIndex = anchor.Item = start;
        CTextPos extent;
        extent.CharIndex = extent.Item = end;
        auto unit = std::make_unique<CRangeUnit>();
        unit->Begin(CRangeUnit::kTypeCharacters, anchor, extent);
        // Begin sets the range up from its two positions, and Extend then moves its end to the
        // extent. The unit has to be complete before the next line hands its ownership to the
        // list.
        unit->Extend(extent);
        root->GetRanges().Append(std::move(unit));
    };
    add(1, 3);
    add(5, 7);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(document.Save(storage.Get(), io::kSaveRange), 1);
    // The author's body still holds 8 units of text and the closing one, 9 in all, so the
    // selection was copied out and the rest was not cut away to make the save.
    EXPECT_EQ(document.Body().GetCount(), static_cast<int32_t>(text.size()) + 1);

    Document fresh;
    ASSERT_EQ(fresh.Load(storage.Get()), 1);
    // Leaves the closing unit out: a loaded count of 5 gives a buffer of 4 units for "bcfg".
    std::u16string loaded(static_cast<size_t>(fresh.Body().GetCount() - 1), u'\0');
    ASSERT_EQ(fresh.Body().GetChars(0, static_cast<int32_t>(loaded.size()), loaded.data()), static_cast<int32_t>(loaded.size()));
    EXPECT_EQ(loaded, u"bcfg");
}

// The caret has a range under way that has not reached the root's list. A refused save must not
// finish it as a side effect, or the user's selection would change although nothing was saved.
TEST_F(DocumentStorageTest, AnEarlierLayoutSelectionSaveLeavesTheCaretsRangeOpen) {
    Document document;
    CEditPublic* root = GetEditRoot(document.control);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetCaret().BeginRange(CEditCaret::kRangeTypeDefault), 1);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    // Calls the control directly because the Save helper is fixed to kFormat, and the refusal
    // depends on the earlier format.
    EXPECT_EQ(document.control.SaveToStorage(storage.Get(), io::kEarlierNamed, io::kSaveRange, true),
              engine_result::kOtherFailure);
    EXPECT_NE(root->GetCaret().GetCurrentRange(), nullptr);
    // If the save had closed the caret's range and passed it to the list, the count here would be
    // 1 and the caret's current range null.
    EXPECT_EQ(root->GetRanges().GetCount(), 0);
    EXPECT_TRUE(ElementNames(storage.Get()).empty());
}

// Fills one document with a font, attributes, a named style, a footnote text and a mark, and
// checks each after a single round trip, so references between the parts, such as a record's font
// number, are tested together.
TEST_F(DocumentStorageTest, JapaneseTextFontsStylesAndMarksComeBack) {
    Document document;
    CFontTable& fonts = *document.Model().GetFontTable();
    int16_t heading = CFontTable::kNoFont;
    const plat::FontDescription face = plat::CurrentFontService().DefaultDescription(plat::DefaultFont::kA);
    // Writes the font's number in this document's table into heading. The attribute records store
    // that number and not the name.
    ASSERT_EQ(fonts.FindOrAddByName(heading, face.FaceName()), 1);
    const std::u16string text = u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";
    ASSERT_EQ(document.Body().InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.Font = static_cast<uint16_t>(heading);
    bold.SetBold(true);
    // Eight records cover the first sentence, 吾輩は猫である。, so the body has both changed and unchanged
    // attributes to bring back.
    const std::vector<CTextAttrRecord> records(8, bold);
    ASSERT_EQ(document.Body().SetCharAttrs(0, 8, records.data()), 8);
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    style.IndentHead = style.IndentHeadShiftBase = 2;
    uint16_t styleId = 0;
    // Success is 0 here, unlike the 1 that most calls in this test return. The style's id comes
    // back through styleId and is used for the lookup after the load.
    ASSERT_EQ(document.Model().GetStyleSheet()->AddTextStyle(style, u"本文", &styleId, CLayoutStyleSheet::kAnyStyleId), 0);
    CTextStore* footnotes = nullptr;
    ASSERT_TRUE(document.Model().GetTextStores()->GetStore(CDocTextStores::kFootnoteStoreId, footnotes));
    ASSERT_EQ(footnotes->InsertChars(0, 2, u"脚注"), 2);
    const CWString markName(u"しおり");
    // Position 9 counts from 0 and falls on 前, inside the second sentence, so a mark that slipped
    // to the start of the body would be noticed.
    ASSERT_TRUE(document.Model().GetPositionTable(1)->AddMark(1, CDocTextStores::kBodyStoreId, 9, &markName));

    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(document.Save(storage.Get()), 1);
    EXPECT_TRUE(ElementNames(storage.Get()).contains(u"DocumentText"));

    Document fresh;
    ASSERT_EQ(fresh.Load(storage.Get()), 1);
    // Compares units and attribute records together, the bold first sentence included.
    EXPECT_EQ(ContentOf(fresh.Body()), ContentOf(document.Body()));
    CTextStore* loadedFootnotes = nullptr;
    ASSERT_TRUE(fresh.Model().GetTextStores()->FindStore(CDocTextStores::kFootnoteStoreId, loadedFootnotes));
    EXPECT_EQ(ContentOf(*loadedFootnotes), ContentOf(*footnotes));
    CWString key;
    // Asks the loaded table for the number that the saving document assigned. The loaded records
    // still carry this number, so it must lead to the same font key; a table with the same fonts
    // in another order would not do.
    ASSERT_TRUE(fresh.Model().GetFontTable()->GetFontKey(heading, key));
    CWString savedKey;
    ASSERT_TRUE(fonts.GetFontKey(heading, savedKey));
    EXPECT_EQ(key.View(), savedKey.View());

    const CLayoutStyleSheet& sheet = *fresh.Model().GetStyleSheet();
    // The equal count catches a load that adds styles or repeats them, which the lookup by id
    // below would miss.
    ASSERT_EQ(sheet.GetTextStyleCount(), document.Model().GetStyleSheet()->GetTextStyleCount());
    CTextLayoutStyle loaded{};
    std::u16string name;
    ASSERT_EQ(sheet.GetTextStyleById(styleId, &loaded, &name), 1);
    EXPECT_EQ(name, u"本文");
    EXPECT_EQ(loaded.IndentHead, 2);

    uint16_t markId = 0;
    // Starts with values that differ from the expected ones, so a call that reports success
    // without filling them in is caught.
    int32_t storeId = -1;
    int32_t position = -1;
    CTextPositionTable* marks = fresh.Model().GetPositionTable(0);
    ASSERT_NE(marks, nullptr);
    // Looks the mark up by its name first and uses the id found, so the check does not assume
    // under which id the mark was loaded.
    ASSERT_TRUE(marks->FindMarkByName(u"しおり", markId));
    ASSERT_TRUE(marks->GetMarkPlace(markId, storeId, position));
    EXPECT_EQ(storeId, CDocTextStores::kBodyStoreId);
    EXPECT_EQ(position, 9);
}

// The marks by name, each with its text and position.
std::map<std::u16string, std::pair<int32_t, int32_t>> MarkPlaces(Document& document) {
    std::map<std::u16string, std::pair<int32_t, int32_t>> places;
    CTextPositionTable* marks = document.Model().GetPositionTable(0);
    for (uint32_t index = 0; marks != nullptr && index < marks->GetCount(); ++index) {
        uint16_t id = 0;
        TextMark mark;
        EXPECT_TRUE(marks->GetAt(index, id, mark));
        places[std::u16string(mark.name.View())] = {mark.storeId, mark.position};
    }
    return places;
}

// Marks whose position stream is gone keep their names at the start of the body, and a save
// keeps them there.
TEST_F(DocumentStorageTest, MarksWithoutTheirPositionStreamLoadAtTheStartOfTheBodyAndAreSaved) {
    using Places = std::map<std::u16string, std::pair<int32_t, int32_t>>;
    // One stream to remove and the places expected without it, each as a store id and a position.
    // Without the footnote stream, for example, 脚注の印 moves from {1, 1} to {0, 0}, which changes
    // its store as well as its position, while 本文の印 stays at {0, 3}.
    struct Case {
        const char16_t* lost;
        Places expected;
    };
    const Case cases[] = {
        {u"DocumentTextPositionTables", {{u"本文の印", {0, 0}}, {u"脚注の印", {1, 1}}}},
        {u"FootnotePositionTables", {{u"本文の印", {0, 3}}, {u"脚注の印", {0, 0}}}},
    };
    // Each case builds its own author and storage, so a stream removed for one case is present
    // again in the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lost, c.lost + std::char_traits<char16_t>::length(c.lost)));
        Document author;
        ASSERT_EQ(author.Body().InsertChars(0, 4, u"本文です"), 4);
        CTextStore* footnotes = nullptr;
        ASSERT_TRUE(author.Model().GetTextStores()->GetStore(CDocTextStores::kFootnoteStoreId, footnotes));
        ASSERT_EQ(footnotes->InsertChars(0, 2, u"脚注"), 2);
        const CWString bodyMark(u"本文の印");
        const CWString footnoteMark(u"脚注の印");
        CTextPositionTable& marks = *author.Model().GetPositionTable(1);
        ASSERT_TRUE(marks.AddMark(0, CDocTextStores::kBodyStoreId, 3, &bodyMark));
        ASSERT_TRUE(marks.AddMark(1, CDocTextStores::kFootnoteStoreId, 1, &footnoteMark));
        plat::ComPtr<plat::IStorage> damaged = NewStorage();
        ASSERT_EQ(author.Save(damaged.Get()), 1);
        // Removes one position stream from a complete save. The marks' names are kept elsewhere in
        // the storage, which is why they can still be loaded.
        ASSERT_EQ(damaged->DestroyElement(c.lost), plat::S_OK);

        Document loaded;
        ASSERT_EQ(loaded.Load(damaged.Get()), 1);
        EXPECT_EQ(MarkPlaces(loaded), c.expected);
        // Saves the loaded document into a new storage and reads it once more, which shows that
        // the fallback places are real places in the model and not a passing result of the damaged
        // load.
        plat::ComPtr<plat::IStorage> saved = NewStorage();
        ASSERT_EQ(loaded.Save(saved.Get()), 1);
        Document reloaded;
        ASSERT_EQ(reloaded.Load(saved.Get()), 1);
        EXPECT_EQ(MarkPlaces(reloaded), c.expected);
    }
}

// A body of several pieces, read lazily and saved over the storage it was read from, in place
// (fast) or anew, keeps every unit.
TEST_F(DocumentStorageTest, ALazilyReadBodySavesOverItsOwnStorage) {
    Document author;
    std::u16string text;
    // Cycles through 80 consecutive characters starting at あ, so a unit displaced by anything
    // other than a multiple of 80 changes the content. The length is three pieces, which makes the
    // save cross the borders between them.
    for (int32_t i = 0; i < 3 * CLazyTextStore::kPieceSize; ++i) text.push_back(static_cast<char16_t>(u'あ' + i % 80));
    ASSERT_EQ(author.Body().InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    const BodyContent original = ContentOf(author.Body());
    // Makes a new storage for each kind of save, since the save overwrites the storage that the
    // reader was loaded from.
    for (const uint32_t saveFlags : {io::kWholeDocument, io::kFast}) {
        plat::ComPtr<plat::IStorage> storage = NewStorage();
        ASSERT_EQ(author.Save(storage.Get()), 1);
        Document reader;
        // The fast flag on the load is what makes the body be read lazily; a whole load would not
        // test the case where text is still to be fetched from the storage being written.
        ASSERT_EQ(reader.Load(storage.Get(), kFormat, io::kFast), 1);
        ASSERT_EQ(reader.Save(storage.Get(), saveFlags), 1) << saveFlags;
        Document fresh;
        ASSERT_EQ(fresh.Load(storage.Get()), 1);
        EXPECT_EQ(ContentOf(fresh.Body()), original) << saveFlags;
        // The reader is checked as well as the saved file: its body was read from the storage that
        // has just been overwritten, and it must still deliver the old text afterwards.
        EXPECT_EQ(ContentOf(reader.Body()), original) << saveFlags;
    }
}

// A document file as another program left it: the engine's streams, foreign elements, names
// the engine reserves and a stamp.
class CarryOverTest : public DocumentStorageTest {
protected:
    // The members are initialised before this body runs, wherever they stand in the class, so
    // source and the byte vectors can be used here. Expectations are EXPECT for the same reason as
    // in Document.
    CarryOverTest() {
        Document author;
        const std::u16string text = u"外来の要素";
        EXPECT_EQ(author.Body().InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        // The engine's own save comes first and the foreign elements are added afterwards, so the
        // save has no chance to remove them.
        EXPECT_EQ(author.Save(source.Get()), 1);
        PutStream(source.Get(), u"Extra", kExtra);
        plat::ComPtr<plat::IStorage> other;
        // A storage with a stream inside it checks that carrying over goes below the top level.
        EXPECT_EQ(source->CreateStorage(u"Other", kStreamMode, other.Out()), plat::S_OK);
        PutStream(other.Get(), u"Inner", kInner);
        PutStream(source.Get(), u"PasteProperty", kInner);
        PutStream(source.Get(), u"VisualList", kInner);  // read by no table yet: kept meanwhile
        // Elements under these names must not be copied from the source. The third one has the
        // U+0003 prefix that also marks the stamp streams, here in front of the foreign name
        // Extra.
        for (const char16_t* reserved : {u"HyperLink", u"MergeFieldItemName", u"\u0003Extra", u"PageMark"}) {
            PutStream(source.Get(), reserved, kInner);
        }
    }

    // Saves the document into a fresh storage with a class id of its own.
    plat::ComPtr<plat::IStorage> SaveFresh(Document& document, uint32_t flags = io::kWholeDocument) {
        plat::ComPtr<plat::IStorage> target = NewStorage();
        // Set before the save, so the test can tell whether saving leaves the class of the target
        // storage alone.
        EXPECT_EQ(target->SetClass(kTargetClass), plat::S_OK);
        EXPECT_EQ(document.Save(target.Get(), flags), 1);
        return target;
    }

    // An arbitrary value that is not the null class id, so a class that was reset or overwritten
    // is told apart from one that was kept.
    static constexpr plat::CLSID kTargetClass{0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    // Contains a zero byte in the middle and has 7 bytes, so a copy that stopped at a terminator
    // would come out short.
    const std::vector<uint8_t> kExtra{0xDE, 0xAD, 0xBE, 0xEF, 0, 1, 2};
    const std::vector<uint8_t> kInner{'i', 'n', 'n', 'e', 'r'};
    plat::ComPtr<plat::IStorage> source = NewStorage();
};

// Loads once and saves twice into separate storages. The second save finds the kept elements only
// if the first did not use them up.
TEST_F(CarryOverTest, ForeignElementsComeBackByteForByteAndReservedNamesDoNot) {
    Document document;
    ASSERT_EQ(document.Load(source.Get()), 1);
    for (int save = 0; save < 2; ++save) {  // the kept elements survive any number of saves
        plat::ComPtr<plat::IStorage> target = SaveFresh(document);
        EXPECT_EQ(StreamBytes(target.Get(), u"Extra"), kExtra);
        EXPECT_EQ(StreamBytes(target.Get(), u"PasteProperty"), kInner);
        EXPECT_EQ(StreamBytes(target.Get(), u"VisualList"), kInner);
        plat::ComPtr<plat::IStorage> other;
        ASSERT_EQ(target->OpenStorage(u"Other", kReadMode, other.Out()), plat::S_OK);
        EXPECT_EQ(StreamBytes(other.Get(), u"Inner"), kInner);
        const std::set<std::u16string> names = ElementNames(target.Get());
        // PageMark is left out of this list because the engine may write an element of that name
        // itself; its content is compared below instead.
        for (const char16_t* reserved : {u"HyperLink", u"MergeFieldItemName", u"\u0003Extra"}) {
            EXPECT_FALSE(names.contains(reserved));
        }
        // The layout marks are the document's own, written from its pagination, never the old ones.
        if (names.contains(u"PageMark")) { EXPECT_NE(StreamBytes(target.Get(), u"PageMark"), kInner); }
        plat::StatStg stat;
        // The name is not needed, and STATFLAG_NONAME leaves it out of the result.
        ASSERT_EQ(target->Stat(&stat, plat::STATFLAG_NONAME), plat::S_OK);
        // Neither the engine nor the carried elements may replace the class id that the caller
        // gave the storage.
        EXPECT_EQ(stat.clsid, kTargetClass);
    }
}

// The kept elements belong to one loaded document. They are left out when the flags ask for it, do
// not reach another document, and are given up when the next whole load begins.
TEST_F(CarryOverTest, NothingIsCarriedByFastSavesNewDocumentsOrTheNextLoad) {
    Document document;
    ASSERT_EQ(document.Load(source.Get()), 1);
    // Both saves come from the document that loaded the source, so Extra is at hand and its
    // absence is the work of the flags.
    for (const uint32_t flags : {io::kFast, io::kNoCarryOver}) {
        EXPECT_FALSE(ElementNames(SaveFresh(document, flags).Get()).contains(u"Extra")) << flags;
    }

    Document untouched;
    EXPECT_FALSE(ElementNames(SaveFresh(untouched).Get()).contains(u"Extra"));

    // A second whole load replaces what the first kept, also when it fails.
    plat::ComPtr<plat::IStorage> plain = NewStorage();
    // A document that was never loaded writes a storage free of foreign elements, which serves as
    // the plain file for the next load.
    ASSERT_EQ(untouched.Save(plain.Get()), 1);
    ASSERT_EQ(document.Load(plain.Get()), 1);
    EXPECT_FALSE(ElementNames(SaveFresh(document).Get()).contains(u"Extra"));
    // Loads the source again so that the document holds Extra once more; otherwise the failing
    // load below would have nothing to drop.
    ASSERT_EQ(document.Load(source.Get()), 1);
    PutStream(plain.Get(), u"DocumentText", {0xFF});
    // The single byte in DocumentText makes the load fail. The exact code does not matter here,
    // just that it is not success.
    EXPECT_NE(document.Load(plain.Get()), 1);
    EXPECT_FALSE(ElementNames(SaveFresh(document).Get()).contains(u"Extra"));
}

// The own elements that no table reads yet, each in a document file beside the engine's streams:
// a stream of bytes that no reader takes, or a storage holding one such stream.
class UnreadOwnElementTest : public DocumentStorageTest {
protected:
    // Puts the bytes where the element's kind wants them: directly into a stream of that name, or
    // into a stream called Inner inside a storage of that name. ElementBytes reads by the same
    // rule, so the two must be changed together.
    static void PutElement(plat::IStorage* storage, const NativeElement& element, const std::vector<uint8_t>& bytes) {
        const std::u16string name(element.name, element.name + std::char_traits<char>::length(element.name));
        if (element.kind == NativeElementKind::kStream) return PutStream(storage, name.c_str(), bytes);
        plat::ComPtr<plat::IStorage> inner;
        ASSERT_EQ(storage->CreateStorage(name.c_str(), kStreamMode, inner.Out()), plat::S_OK);
        PutStream(inner.Get(), u"Inner", bytes);
    }
    // The element's bytes; nullopt when the storage does not hold it.
    static std::optional<std::vector<uint8_t>> ElementBytes(plat::IStorage* storage, const NativeElement& element) {
        const std::u16string name(element.name, element.name + std::char_traits<char>::length(element.name));
        // Checks the listing first, because StreamBytes returns an empty vector for a missing
        // stream too. In this way nullopt means absent, and an empty vector means present but
        // without readable bytes.
        if (!ElementNames(storage).contains(name)) return std::nullopt;
        if (element.kind == NativeElementKind::kStream) return StreamBytes(storage, name.c_str());
        plat::ComPtr<plat::IStorage> inner;
        if (plat::Failed(storage->OpenStorage(name.c_str(), kReadMode, inner.Out()))) return std::vector<uint8_t>{};
        return StreamBytes(inner.Get(), u"Inner");
    }
    // A document saved with text of its own, and the element beside its streams.
    plat::ComPtr<plat::IStorage> FileWith(const NativeElement& element, const std::u16string& text,
                                          const std::vector<uint8_t>& bytes) {
        Document author;
        EXPECT_EQ(author.Body().InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        plat::ComPtr<plat::IStorage> file = NewStorage();
        EXPECT_EQ(author.Save(file.Get()), 1);
        // Added after the save, which would otherwise be free to remove an element that the author
        // does not hold.
        PutElement(file.Get(), element, bytes);
        return file;
    }

    // The two byte strings differ in content and in length, 11 bytes against 9, so a failed
    // comparison shows whether the target holds the loaded copy, the earlier one or a mixture.
    const std::vector<uint8_t> kLoaded{0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'l', 'o', 'a', 'd', 'e', 'd'};
    const std::vector<uint8_t> kEarlier{0xFF, 0xFE, 'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    // Under the last two flags foreign elements are dropped, as the carry-over tests show. The
    // engine's own unread elements must come through all three, which is why the tests below loop
    // over them.
    static constexpr uint32_t kSaveFlags[] = {io::kWholeDocument, io::kFast, io::kNoCarryOver};
};

// Runs over the catalogue instead of a fixed list of names, so an entry added with
// CarryOver::kUntilRead is tested without a change here.
TEST_F(UnreadOwnElementTest, TheLoadedDocumentsCopyComesBackByteForByteWhateverTheFlags) {
    for (const NativeElement& element : kOwnElements) {
        if (element.carryOver != CarryOver::kUntilRead) continue;
        Document document;
        // A table that reads the element refuses these bytes: its name is then no longer carried
        // over unread and must become CarryOver::kNever in the catalogue.
        ASSERT_EQ(document.Load(FileWith(element, u"読み込んだ文書", kLoaded).Get()), 1) << element.name;
        for (const uint32_t flags : kSaveFlags) {
            // Into a fresh storage, and over the same element of an earlier document.
            plat::ComPtr<plat::IStorage> fresh = NewStorage();
            ASSERT_EQ(document.Save(fresh.Get(), flags), 1) << element.name;
            EXPECT_EQ(ElementBytes(fresh.Get(), element), kLoaded) << element.name << ' ' << flags;
            // The target already has the same element with other bytes. The loaded copy must
            // replace it, so finding kEarlier here would mean that the save left the old element
            // standing.
            plat::ComPtr<plat::IStorage> earlier = FileWith(element, u"前の文書", kEarlier);
            ASSERT_EQ(document.Save(earlier.Get(), flags), 1) << element.name;
            EXPECT_EQ(ElementBytes(earlier.Get(), element), kLoaded) << element.name << ' ' << flags;
        }
    }
}

// Covers the opposite direction: the saving document holds no copy of the element, so one left in
// the target has to go. If it stayed, it would be taken for part of the new document at the next
// load.
TEST_F(UnreadOwnElementTest, AnEarlierDocumentsCopyInTheTargetIsNotLoadedWithTheNextOne) {
    for (const NativeElement& element : kOwnElements) {
        if (element.carryOver != CarryOver::kUntilRead) continue;
        for (const uint32_t flags : kSaveFlags) {
            // The storage first holds a document that brought the element, then a new one.
            Document first;
            ASSERT_EQ(first.Load(FileWith(element, u"前の文書", kEarlier).Get()), 1) << element.name;
            plat::ComPtr<plat::IStorage> shared = NewStorage();
            ASSERT_EQ(first.Save(shared.Get()), 1);
            // Makes sure that the element really is in the shared storage, since its absence after
            // the second save proves nothing otherwise.
            ASSERT_EQ(ElementBytes(shared.Get(), element), kEarlier);
            Document second;
            // Saves a new document over the first one's storage with each of the flags, because a
            // save that writes less must still clear the stale element.
            ASSERT_EQ(second.Save(shared.Get(), flags), 1) << element.name;
            EXPECT_EQ(ElementBytes(shared.Get(), element), std::nullopt) << element.name << ' ' << flags;

            // What the next load takes for the document's own is what the next save writes.
            Document reader;
            // Follows the consequence through: the shared storage is loaded and saved elsewhere,
            // and the element must not turn up there either.
            ASSERT_EQ(reader.Load(shared.Get()), 1);
            plat::ComPtr<plat::IStorage> resaved = NewStorage();
            ASSERT_EQ(reader.Save(resaved.Get()), 1);
            EXPECT_EQ(ElementBytes(resaved.Get(), element), std::nullopt) << element.name << ' ' << flags;
        }
    }
}

TEST_F(DocumentStorageTest, UnhandledFormatsAndModesFailWithoutTouchingTheStorage) {
    Document document;
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(document.Save(storage.Get()), 1);
    // Listed after one good save and compared again at the end, so an element that a refused call
    // adds or removes is noticed.
    const std::set<std::u16string> before = ElementNames(storage.Get());
    struct Case {
        int32_t format;
        uint32_t flags;
    };
    // A storage without the record streams' settings stream holds no body of theirs.
    EXPECT_EQ(document.Load(storage.Get(), io::kRecordStreamsV6, io::kWholeDocument), engine_result::kRequiredStreamAbsent);
    // The first three cases vary the format or pair an earlier format with an insertion load; the
    // last keeps the current format and gives a flag value that is not handled.
    for (const Case c : {Case{2, io::kWholeDocument}, Case{7, io::kWholeDocument}, Case{io::kEarlierNamed, io::kLoadInsertion},
                         Case{kFormat, 5}}) {
        EXPECT_EQ(document.Load(storage.Get(), c.format, c.flags), engine_result::kOtherFailure) << c.format << ' ' << c.flags;
        // The case with kFormat is saved as kEarlierNamed, because a whole save in the current
        // format would succeed. So the formats tried are 2, 7, kEarlierNamed and kEarlierNamed
        // again.
        EXPECT_EQ(document.control.SaveToStorage(storage.Get(), c.format == kFormat ? io::kEarlierNamed : c.format,
                                                 io::kWholeDocument, true),
                  engine_result::kOtherFailure);
    }
    // The format is valid here, but the document has no selected range, so the refusal has its own
    // code instead of the general one.
    EXPECT_EQ(document.control.SaveToStorage(storage.Get(), kFormat, io::kSaveRange, true), engine_result::kNoSingleRange);
    // A formats-only load reads the storage and writes nothing into it.
    EXPECT_EQ(document.Load(storage.Get(), kFormat, io::kLoadFormats), engine_result::kOk);
    EXPECT_EQ(ElementNames(storage.Get()), before);

    // No engine was ever created for this control, and the load must answer with a failure code
    // instead of reaching for a document model.
    CVireonControl withoutEngine;
    EXPECT_EQ(withoutEngine.LoadFromStorage(storage.Get(), kFormat, 0, true), engine_result::kOtherFailure);
}

// A load that is not handled leaves the document's fonts, which its text refers to, in place.
TEST_F(DocumentStorageTest, AnUnhandledWholeLoadKeepsTheDocumentsFonts) {
    Document document;
    CFontTable& fonts = *document.Model().GetFontTable();
    int16_t added = CFontTable::kNoFont;
    const plat::FontDescription face = plat::CurrentFontService().DefaultDescription(plat::DefaultFont::kA);
    ASSERT_EQ(fonts.FindOrAddByName(added, face.FaceName()), 1);
    CWString before;
    // Remembers which key the font's number leads to before the loads. Text records hold just the
    // number, so this link is what must not change.
    ASSERT_TRUE(fonts.GetFontKey(added, before));
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(document.Save(storage.Get()), 1);
    // Formats 2 and 7 are refused as such, while the record-stream format is accepted and then
    // fails for want of a stream. The fonts must survive both ways of failing, so the table may
    // not be cleared before the load is known to go ahead.
    for (const int32_t format : {2, 7, io::kRecordStreamsV6}) {
        ASSERT_EQ(document.Load(storage.Get(), format),
                  format == io::kRecordStreamsV6 ? engine_result::kRequiredStreamAbsent : engine_result::kOtherFailure)
            << format;
        CWString after;
        // The same number must still be known and must lead to the same key; a rebuilt table could
        // pass the first check and fail the second.
        ASSERT_TRUE(fonts.GetFontKey(added, after)) << format;
        EXPECT_EQ(after.View(), before.View());
    }
}

TEST_F(DocumentStorageTest, ResultsReachTheHostAsMessageCodes) {
    Document document;
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    // The false at the end selects host message codes, so success is 0 here and not 1. This save
    // also fills the storage for the calls that follow.
    EXPECT_EQ(document.control.SaveToStorage(storage.Get(), kFormat, 0, false), 0);
    EXPECT_EQ(document.control.LoadFromStorage(storage.Get(), kFormat, 0, false), 0);
    // A stream that cannot be made in a read-only storage is a failed write for the host.
    std::vector<uint8_t> image;
    // Goes through a byte image because the storage was made writable; reopening its bytes with
    // STGM_READ gives the same content with writing refused.
    ASSERT_EQ(plat::SaveStorageToBytes(storage.Get(), &image), plat::S_OK);
    plat::ComPtr<plat::IStorage> readOnly;
    ASSERT_EQ(plat::OpenMemoryStorage(image, plat::STGM_READ, readOnly.Out()), plat::S_OK);
    EXPECT_EQ(document.control.SaveToStorage(readOnly.Get(), kFormat, 0, false),
              static_cast<int32_t>(engine_message::kWriteFailed));
    // The storage itself is sound. Format 7 is what fails, and the general failure result is
    // turned into the host's general message.
    EXPECT_EQ(document.control.LoadFromStorage(storage.Get(), 7, 0, false),
              static_cast<int32_t>(engine_message::kGeneralFailure));
}

TEST_F(DocumentStorageTest, DamagedStreamsGiveTheirCodes) {
    struct Case {
        const char16_t* name;
        int32_t expected;
    };
    // A new document writes none of the first three names, so for them the bytes are added as a
    // stream of their own; Font is present already and gets overwritten.
    for (const Case c : {Case{u"DocumentText", engine_result::kOtherFailure},
                         Case{u"DocumentTextPositionTables", engine_result::kOtherFailure},
                         Case{u"Footnote", engine_result::kOtherFailure}, Case{u"Font", engine_result::kOtherFailure},
                         Case{u"TextLayoutStyle", engine_result::kOtherFailure}}) {
        Document document;
        // Built anew for each case, so exactly one stream is damaged at a time and the code can be
        // put down to it.
        plat::ComPtr<plat::IStorage> storage = NewStorage();
        ASSERT_EQ(document.Save(storage.Get()), 1);
        PutStream(storage.Get(), c.name, {0x53, 0x73, 0x6D, 0x67, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
        Document fresh;
        // Loads into a second document, so the result does not depend on anything that the saving
        // document still holds.
        EXPECT_EQ(fresh.Load(storage.Get()), c.expected) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    }
}

TEST_F(DocumentStorageTest, TheMergeListsDataFileComesBackAndADamagedListOnlyMarksReferencesMissing) {
    test_support::TempFolder folder{"document-references"};
    const std::string local = (folder.Path() / "data.csv").string();
    // One row with two fields, a and b, which is where the item count of 2 after the load comes
    // from.
    const std::string_view csv = "a,b\r\n";
    // Returns 0 on success. The file must exist on disk because the saved document holds a
    // reference to it, not its content.
    ASSERT_EQ(plat::ReplaceFileAtomically(local, std::span(reinterpret_cast<const uint8_t*>(csv.data()), csv.size()),
                                          plat::NewFileAccess::Private),
              0);
    Document author;
    ASSERT_EQ(author.Model().GetMergeItems(1)->SetSource(plat::Utf8ToUtf16(local), u"", 4, 0), 1);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(author.Save(storage.Get()), 1);

    Document document;
    ASSERT_EQ(document.Load(storage.Get()), 1);
    // The referenced file is in place, so the load has nothing to report as missing. The damaged
    // case below expects the opposite.
    EXPECT_FALSE(document.Model().ReferencesMissing());
    ASSERT_NE(document.Model().GetMergeItems(0), nullptr);
    EXPECT_EQ(document.Model().GetMergeItems(0)->GetSourcePath(), plat::Utf8ToUtf16(local));
    EXPECT_EQ(document.Model().GetMergeItems(0)->GetItemCount(), 2);

    PutStream(storage.Get(), u"ReferenceFiles", {'R', 'f', 'r', 'c', 'V', '.', '0', '1', 0, 0, 'M'});
    Document damaged;
    // Unlike a damaged text or font stream, a damaged reference list does not fail the load. The
    // document opens, and the flag checked next is how the caller learns of the loss.
    EXPECT_EQ(damaged.Load(storage.Get()), 1);
    EXPECT_TRUE(damaged.Model().ReferencesMissing());
}

TEST_F(DocumentStorageTest, TheDocumentsOwnStreamsCarryTheFilesStampAndNoLoadKeepsOne) {
    Document document;
    const std::u16string text = u"刻印";
    // The stamp belongs to the text stream, and an empty body writes no such stream, so the
    // document needs some text.
    ASSERT_EQ(document.Body().InsertChars(0, 2, text.data()), 2);
    CDocElementInfo info;
    // Any value other than zero would do: the second save must show 0 in the same place, so the
    // two can be told apart.
    info.versions[0] = 7;
    document.Model().SetElementInfo(info);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(document.Save(storage.Get()), 1);
    const std::vector<uint8_t> stamp = StreamBytes(storage.Get(), u"\u0003DocumentText");
    // An ASSERT and not an EXPECT, because the next lines index into the vector and would read
    // past its end if the stream were missing.
    ASSERT_EQ(stamp.size(), 20u);
    EXPECT_EQ(stamp[2], 0);
    EXPECT_EQ(stamp[3], 7);  // value A, big-endian

    // The loaded document is given no element information of its own. If the load took over the
    // stamp, the 7 would appear again in the next save.
    Document fresh;
    ASSERT_EQ(fresh.Load(storage.Get()), 1);
    plat::ComPtr<plat::IStorage> again = NewStorage();
    ASSERT_EQ(fresh.Save(again.Get()), 1);
    // The new save stamps with the fresh document's own (zero) information.
    EXPECT_EQ(StreamBytes(again.Get(), u"\u0003DocumentText")[3], 0);
}

// The files that fields name by id come back under their ids; a document that names none writes
// no list and leaves none of an earlier save behind, and a load without one empties the table.
TEST_F(DocumentStorageTest, TheFileListComesBackUnderItsIds) {
    Document author;
    CGroupingFileTable& files = *author.Model().GetGroupingFileNames(1);
    uint16_t first = 0;
    uint16_t second = 0;
    ASSERT_EQ(files.AddFile(u"C:\\資料\\一.txt", CGroupingFileTable::kRootId, first, true), 1);
    ASSERT_EQ(files.AddFile(u"C:\\資料\\二.txt", CGroupingFileTable::kRootId, second, true), 1);
    // Leaves a gap in front of the second file. A load that numbered the files from the start
    // again would put it under another id, and fields that name it by id would lose it.
    ASSERT_EQ(files.RemoveFile(first), 1);  // the ids need not run on
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(author.Save(storage.Get()), 1);

    Document reader;
    ASSERT_EQ(reader.Load(storage.Get()), 1);
    CGroupingFileTable* loaded = reader.Model().GetGroupingFileNames(0);
    ASSERT_NE(loaded, nullptr);
    // The count includes one entry that is not a file: it is 2 with one file in the table, and 1
    // below when there is none.
    EXPECT_EQ(loaded->GetCount(), 2u);
    std::u16string path;
    ASSERT_TRUE(loaded->GetPathText(second, path));
    EXPECT_EQ(path, u"C:\\資料\\二.txt");

    // Emptied, the next save over the same storage takes the list out.
    ASSERT_EQ(loaded->RemoveFile(second), 1);
    ASSERT_EQ(reader.Save(storage.Get()), 1);
    EXPECT_FALSE(ElementNames(storage.Get()).contains(u"GroupingFileName"));
    // The author's own table still holds the second file at this point. Loading a storage without
    // a list must bring its count down to 1, or ids from the old document would stay valid in the
    // new one.
    ASSERT_EQ(author.Load(storage.Get()), 1);
    EXPECT_EQ(author.Model().GetGroupingFileNames(0)->GetCount(), 1u);

    // A list that does not read fails the load.
    PutStream(storage.Get(), u"GroupingFileName", {'C', 'h', 'l', 'd', 'V', '.', '0', '1', 0, 1});
    // A list that is present but unreadable is an error with its own code, while a missing list is
    // normal and gives an empty table.
    EXPECT_EQ(reader.Load(storage.Get()), engine_result::kBadData);
}


// The toolbox, side notes, merge-data name and HTML settings belong to the document that loaded
// them: they survive its saves, and neither a new document nor the next load sees them.
TEST_F(DocumentStorageTest, FurtherPartsComeBackAndStayWithTheirDocument) {
    Document author;
    CFurtherDocParts& parts = author.Model().GetFurtherParts();
    parts.html.savePath = u"保存先";
    parts.html.expressKind = 3;
    // The side data hangs on the control and not on the further parts, so it has to be cleared
    // separately when a document is replaced; both places are checked below.
    CSideDataStore& sideData = author.Model().GetControl()->SideData();
    // CreateOrClear has to come before Append for each kind. The two kinds get different bytes, so
    // a load that mixed them up would not compare equal.
    ASSERT_TRUE(sideData.CreateOrClear(CSideDataStore::kSideNotes) && sideData.Append(std::vector<uint8_t>{1, 2}));
    ASSERT_TRUE(sideData.CreateOrClear(CSideDataStore::kCellData) && sideData.Append(std::vector<uint8_t>{3}));
    parts.mergeDataName = CMergeDataNameBlock{1, 2, {'n', 'a', 'm', 'e'}};
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(author.Save(storage.Get()), 1);
    plat::ComPtr<plat::IStorage> toolbox;
    // The toolbox storage is added by hand after the save, standing for one that came with the
    // file. It is kept as an element and not built from fields as the other parts are.
    ASSERT_EQ(storage->CreateStorage(u"Toolbox", kStreamMode, toolbox.Out()), plat::S_OK);
    PutStream(toolbox.Get(), u"ToolboxInfo", {0, 1, 0, 0, 0, 0});
    // The nested storage was opened with exclusive sharing, so it is released before the load has
    // to open it.
    toolbox.Reset();

    Document document;
    ASSERT_EQ(document.Load(storage.Get()), 1);
    // A reference into the model, used again after the second load further down. Those checks
    // therefore see the parts as that load left them, not a copy from now.
    CFurtherDocParts& loaded = document.Model().GetFurtherParts();
    EXPECT_EQ(loaded.html, parts.html);
    CSideDataStore& loadedSideData = document.Model().GetControl()->SideData();
    EXPECT_EQ(loadedSideData, sideData);
    EXPECT_EQ(loaded.mergeDataName, parts.mergeDataName);
    EXPECT_FALSE(loaded.toolbox.IsEmpty());
    plat::ComPtr<plat::IStorage> again = NewStorage();
    ASSERT_EQ(document.Save(again.Get()), 1);
    for (const char16_t* name : {u"HtmlAdditionalData", u"MergeDataName", u"Redozo-Sidenote"}) {
        // Compares the two files byte for byte, which also covers details that the equality of the
        // loaded parts would not show.
        EXPECT_EQ(StreamBytes(again.Get(), name), StreamBytes(storage.Get(), name));
    }
    ASSERT_EQ(again->OpenStorage(u"Toolbox", kReadMode, toolbox.Out()), plat::S_OK);
    EXPECT_EQ(StreamBytes(toolbox.Get(), u"ToolboxInfo"), (std::vector<uint8_t>{0, 1, 0, 0, 0, 0}));
    toolbox.Reset();

    // A new document writes none of them; a load of a document without them leaves none.
    Document fresh;
    plat::ComPtr<plat::IStorage> plain = NewStorage();
    ASSERT_EQ(fresh.Save(plain.Get()), 1);
    const std::set<std::u16string> names = ElementNames(plain.Get());
    for (const char16_t* name : {u"HtmlAdditionalData", u"MergeDataName", u"Redozo-Sidenote", u"Toolbox"}) {
        EXPECT_FALSE(names.contains(name));
    }
    // Loads into the document that still holds all the parts, so each of them has to be reset by
    // the load and not just left unfilled.
    ASSERT_EQ(document.Load(plain.Get()), 1);
    EXPECT_EQ(loaded.html, CHtmlSettings{});
    EXPECT_EQ(loadedSideData, CSideDataStore{});
    EXPECT_FALSE(loaded.mergeDataName.has_value());
    EXPECT_TRUE(loaded.toolbox.IsEmpty());

    // A damaged stream fails the load with -2 and leaves the file as it was.
    PutStream(storage.Get(), u"MergeDataName", {0});
    std::vector<uint8_t> before;
    // Takes the complete image of the storage, nested elements included, because comparing names
    // alone would miss a stream whose bytes the failed load had changed.
    ASSERT_EQ(plat::SaveStorageToBytes(storage.Get(), &before), plat::S_OK);
    EXPECT_EQ(document.Load(storage.Get()), engine_result::kBadData);
    std::vector<uint8_t> after;
    ASSERT_EQ(plat::SaveStorageToBytes(storage.Get(), &after), plat::S_OK);
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace vlk
