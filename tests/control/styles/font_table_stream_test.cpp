// Used marks, and the table's "Font" stream: save, load and merge.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "control/styles/doc_page_layout.h"
#include "control/styles/font_id_remap_table.h"
#include "control/styles/font_table.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/styles/font_table_fixture.h"

namespace vlk::font_test {
namespace {

using plat::ComPtr;

// The bytes of a "Font" stream, built field by field, big-endian.
class FontStreamBytes {
public:
    // The appenders return the object itself, so a whole stream can be written as one chain of
    // calls.
    FontStreamBytes& U16(uint16_t value) {
        plat::BigEndianAppender(bytes).Append(value);
        return *this;
    }
    FontStreamBytes& U32(uint32_t value) {
        plat::BigEndianAppender(bytes).Append(value);
        return *this;
    }
    // Exactly four letters are taken and the terminating zero is left out, so the argument must
    // have at least four.
    FontStreamBytes& Text(const char* letters) {
        bytes.insert(bytes.end(), letters, letters + 4);
        return *this;
    }
    // A name is stored as 16-bit units ended by a zero unit, with no length in front.
    FontStreamBytes& Name(std::u16string_view name) {
        for (const char16_t unit : name) U16(unit);
        return U16(0);
    }
    // The count is written as given and is not compared with the fonts that follow, which lets a
    // test announce more fonts than it supplies. The header is 10 bytes long: tag, version and
    // count.
    FontStreamBytes& Header(uint16_t count) { return Text("Font").Text("V.01").U16(count); }
    // A font with every field of the description as it is given.
    FontStreamBytes& Font(uint16_t id, const CFontDescription& description) {
        U16(id);
        // The visitor decides the field order, and the type decides the form: arrays are written
        // as names, one-byte fields as a byte, the others as 32-bit words. Values are not brought
        // into range, so damaged descriptions can be written too.
        plat::ForEachFontField(description, [this](const auto& field) {
            if constexpr (std::is_array_v<std::remove_cvref_t<decltype(field)>>) {
                Name(plat::FontNameOfField(field));
            } else if constexpr (sizeof(field) == 1) {
                bytes.push_back(field);
            } else {
                U32(static_cast<uint32_t>(field));
            }
        });
        return *this;
    }
    // A regular font of the face: the logical-font numbers, the names and the three words.
    FontStreamBytes& Font(uint16_t id, std::u16string_view face, std::u16string_view style = u"標準") {
        U16(id).U32(0).U32(0).U32(0).U32(0).U32(400);
        for (int i = 0; i < 8; ++i) bytes.push_back(0);
        return Name(face).U32(0).U32(0).U32(0).Name(style);
    }

    std::vector<uint8_t> bytes;
};

// A storage over another whose "Font" stream runs out of memory: making it throws, or writing
// to it does.
class OutOfMemoryStorage final : public plat::IStorage {
public:
    // kCreate fails before a stream exists; kWrite fails when the stream is already in the storage
    // and has to be removed again.
    enum class Failing { kCreate, kWrite };

    OutOfMemoryStorage(plat::IStorage* inner, Failing failing) : inner_(inner), failing_(failing) {}

    plat::HRESULT QueryInterface(const plat::IID&, void**) override { return plat::E_NOINTERFACE; }
    // The reference counts are constant because the object lives on the test's stack. A Release
    // from the code under test must not delete it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    plat::HRESULT CreateStream(const char16_t* name, uint32_t mode, plat::IStream** out) override {
        if (failing_ == Failing::kCreate) throw std::bad_alloc();
        // The real stream is created in the inner storage first, so a failed write leaves an
        // actual element behind for the saver to clean up. The caller gets the wrapper, whose
        // Write throws.
        const plat::HRESULT created = inner_->CreateStream(name, mode, stream_.inner.Out());
        *out = &stream_;
        return created;
    }
    plat::HRESULT OpenStream(const char16_t* name, uint32_t mode, plat::IStream** out) override {
        return inner_->OpenStream(name, mode, out);
    }
    plat::HRESULT CreateStorage(const char16_t* name, uint32_t mode, plat::IStorage** out) override {
        return inner_->CreateStorage(name, mode, out);
    }
    plat::HRESULT OpenStorage(const char16_t* name, uint32_t mode, plat::IStorage** out) override {
        return inner_->OpenStorage(name, mode, out);
    }
    plat::HRESULT CopyTo(std::span<const std::u16string> exclude, plat::IStorage* dest) override {
        return inner_->CopyTo(exclude, dest);
    }
    plat::HRESULT Commit(uint32_t flags) override { return inner_->Commit(flags); }
    plat::HRESULT Revert() override { return inner_->Revert(); }
    plat::HRESULT EnumElements(std::vector<plat::StatStg>* out) override { return inner_->EnumElements(out); }
    plat::HRESULT DestroyElement(const char16_t* name) override {
        // The wrapper's Release does not let go of the inner stream, so that reference has to be
        // dropped here. Otherwise the element would be destroyed while its stream is still held
        // open.
        stream_.inner.Reset();
        return inner_->DestroyElement(name);
    }
    plat::HRESULT RenameElement(const char16_t* oldName, const char16_t* newName) override {
        return inner_->RenameElement(oldName, newName);
    }
    plat::HRESULT SetClass(const plat::CLSID& clsid) override { return inner_->SetClass(clsid); }
    plat::HRESULT Stat(plat::StatStg* out, uint32_t statFlags) override { return inner_->Stat(out, statFlags); }

private:
    // Passes calls on to the inner stream except for Write, which throws. It is usable only after
    // CreateStream has filled in that inner stream.
    struct ThrowingStream final : plat::IStream {
        ComPtr<plat::IStream> inner;
        plat::HRESULT QueryInterface(const plat::IID&, void**) override { return plat::E_NOINTERFACE; }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
        plat::HRESULT Read(void* buffer, uint32_t byteCount, uint32_t* bytesRead) override {
            return inner->Read(buffer, byteCount, bytesRead);
        }
        plat::HRESULT Write(const void*, uint32_t, uint32_t*) override { throw std::bad_alloc(); }
        plat::HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
            return inner->Seek(move, origin, newPosition);
        }
        plat::HRESULT SetSize(uint64_t size) override { return inner->SetSize(size); }
        plat::HRESULT Commit(uint32_t flags) override { return inner->Commit(flags); }
        plat::HRESULT Stat(plat::StatStg* out, uint32_t statFlags) override { return inner->Stat(out, statFlags); }
        plat::HRESULT Clone(plat::IStream**) override { return plat::E_NOTIMPL; }
    };

    // A plain pointer without a reference of its own: the wrapped storage must outlive this
    // object.
    plat::IStorage* inner_;
    Failing failing_;
    ThrowingStream stream_;
};

// Adds an empty in-memory storage to the font table fixture. Tests either write a hand-made "Font"
// stream into it and load that, or save the table and look at the bytes.
class FontStreamTest : public FontTableTest {
protected:
    FontStreamTest() { EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK); }

    void PutFontStream(const std::vector<uint8_t>& bytes) {
        ComPtr<plat::IStream> stream;
        // The create flag replaces an earlier "Font" stream, so a test can put several in turn.
        // The stream is released on return, which lets the table open it exclusively afterwards.
        ASSERT_EQ(storage->CreateStream(u"Font", plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE,
                                        stream.Out()),
                  plat::S_OK);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
    }
    bool HasFontStream() {
        ComPtr<plat::IStream> stream;
        return plat::Succeeded(storage->OpenStream(u"Font", plat::STGM_SHARE_EXCLUSIVE, stream.Out()));
    }
    std::vector<uint8_t> FontStreamContent() {
        ComPtr<plat::IStream> stream;
        EXPECT_EQ(storage->OpenStream(u"Font", plat::STGM_SHARE_EXCLUSIVE, stream.Out()), plat::S_OK);
        // One read into a 4096-byte buffer is enough for the small tables used here; the vector is
        // then cut to what was really read. A longer stream would come back truncated.
        std::vector<uint8_t> bytes(4096);
        uint32_t read = 0;
        if (stream) {
            EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK);
        }
        bytes.resize(read);
        return bytes;
    }
    // Ids are probed from 0 to 63, so the result is in ascending order, whatever the order of
    // adding. A font with a higher id would go unnoticed.
    static std::vector<int16_t> IdsOf(const CFontTable& fonts) {
        std::vector<int16_t> ids;
        for (int16_t id = 0; id < 64; ++id) {
            if (fonts.GetEntry(id) != nullptr) ids.push_back(id);
        }
        return ids;
    }

    ComPtr<plat::IStorage> storage;
};

// An exception from the storage must come out of Save as the result 0, with no partly written
// stream left behind. The table itself has to stay fit to be saved again.
TEST_F(FontStreamTest, RunningOutOfMemoryWhileSavingIsAFailure) {
    table.MarkFontUsed(Add(u"IPAMincho"));
    for (const auto failing : {OutOfMemoryStorage::Failing::kCreate, OutOfMemoryStorage::Failing::kWrite}) {
        SCOPED_TRACE(static_cast<int>(failing));
        OutOfMemoryStorage failingStorage(storage.Get(), failing);
        EXPECT_EQ(table.Save(&failingStorage), 0);
        EXPECT_FALSE(HasFontStream());
    }
    EXPECT_EQ(table.Save(storage.Get()), 1);
}

TEST_F(FontStreamTest, SavesOnlyTheUsedFontsUnderTheirIds) {
    Add(u"IPAMincho");
    const int16_t used = Add(u"DejaVu Serif");
    Add(u"IPAGothic");
    int16_t bold = CFontTable::kNoFont;
    // The two numbers ask for bold and italic, where 1 turns the property on and -1 leaves it as
    // the font has it. The variant becomes a table entry with an id of its own.
    ASSERT_TRUE(table.ResolveStyledFont(used, 1, -1, bold));

    table.ClearUsedMarks(0);
    // The result tells whether the whole table is now marked. It is false here because the other
    // fonts are still without a mark.
    EXPECT_FALSE(table.MarkFontUsed(used));
    EXPECT_EQ(table.GetUsedCount(), 1);
    ASSERT_EQ(table.Save(storage.Get()), 1);
    const std::vector<uint8_t> bytes = FontStreamContent();
    // Stops the test before the fixed offsets below are read from a shorter stream: 8 bytes of tag
    // and version, the count at 8 and the first font id at 10.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "FontV.01");
    EXPECT_EQ(plat::LoadBig<uint16_t>(bytes.data() + 8), 1);
    EXPECT_EQ(plat::LoadBig<uint16_t>(bytes.data() + 10), used);

    CFontTable loaded(nullptr);
    ASSERT_EQ(loaded.Load(storage.Get()), 1);
    // The loaded font has its old id, not the first free one, and the bold variant is absent
    // because it was never marked itself.
    EXPECT_EQ(IdsOf(loaded), std::vector<int16_t>{used});
    CFontDescription original;
    CFontDescription restored;
    ASSERT_TRUE(table.GetDescription(used, original));
    ASSERT_TRUE(loaded.GetDescription(used, restored));
    EXPECT_EQ(restored, original);

    // The bold variant of the used font is kept; the unused fonts go.
    table.PurgeNotInUse();
    EXPECT_EQ(IdsOf(table), (std::vector<int16_t>{used, bold}));
    int16_t again = CFontTable::kNoFont;
    // Asking for bold again has to return the kept variant, which shows that the purge left the
    // link between the two fonts intact.
    ASSERT_TRUE(table.ResolveStyledFont(used, 1, -1, again));
    EXPECT_EQ(again, bold);
}

// Three fonts form a chain: the base, its italic variant and the bold variant of that italic. With
// just the base marked, the purge keeps its direct variant and drops the one behind it.
TEST_F(FontStreamTest, PurgedVariantsAreForgottenByTheFontsThatKeepThem) {
    // A kept font whose own bold variant is unused loses that variant on a purge, so that a
    // later font under the freed id is not taken for it.
    const int16_t base = Add(u"DejaVu Sans");
    int16_t italic = CFontTable::kNoFont;
    ASSERT_TRUE(table.ResolveStyledFont(base, -1, 1, italic));
    int16_t italicBold = CFontTable::kNoFont;
    ASSERT_TRUE(table.ResolveStyledFont(italic, 1, -1, italicBold));
    table.ClearUsedMarks(0);
    table.MarkFontUsed(base);
    table.PurgeNotInUse();
    ASSERT_EQ(IdsOf(table), (std::vector<int16_t>{base, italic}));

    const int16_t newcomer = Add(u"IPAMincho");
    // The new font gets the freed id. This sets up the danger: a link still held by the italic
    // font would now lead to an unrelated face.
    EXPECT_EQ(newcomer, italicBold);
    int16_t resolved = CFontTable::kNoFont;
    ASSERT_TRUE(table.ResolveStyledFont(italic, 1, -1, resolved));
    EXPECT_NE(resolved, newcomer);
    // The new variant is bold and italic at once, although only bold was asked for: the -1 kept
    // the italic of the font it started from.
    EXPECT_EQ(table.GetStyleSimulation(resolved), CFontTable::kSimulatedBold | CFontTable::kSimulatedItalic);
}

TEST_F(FontStreamTest, NoUsedFontsMeansNoStream) {
    // An older stream is put there first, so the save must remove it and not merely refrain from
    // writing one. Otherwise the next load would bring back fonts no longer in use.
    PutFontStream(FontStreamBytes().Header(1).Font(0, u"IPAMincho").bytes);
    Add(u"IPAMincho");
    table.ClearUsedMarks(0);
    ASSERT_EQ(table.Save(storage.Get()), 1);
    EXPECT_FALSE(HasFontStream());
}

TEST_F(FontStreamTest, AStaleUsedCountWritesOnlyTheMarkedFonts) {
    Add(u"IPAMincho");
    Add(u"IPAGothic");
    table.MarkAllUsed();
    table.Clear();  // keeps the used count of the fonts it deleted
    const int16_t marked = Add(u"DejaVu Serif");
    table.MarkFontUsed(marked);
    // The count is 3 although one font is left: two from the cleared table and the new one. If
    // this number went into the stream header, loading would fail for want of the other two fonts.
    ASSERT_EQ(table.GetUsedCount(), 3);
    ASSERT_EQ(table.Save(storage.Get()), 1);

    CFontTable loaded(nullptr);
    ASSERT_EQ(loaded.Load(storage.Get()), 1);
    EXPECT_EQ(IdsOf(loaded), std::vector<int16_t>{marked});
}

TEST_F(FontStreamTest, StoredIdsSurviveASaveAndLoad) {
    // The gaps between 0, 5 and 9 show that ids are stored as they are: numbering the fonts afresh
    // would give 0, 1 and 2.
    const std::pair<int16_t, std::u16string_view> fonts[] = {{0, u"IPAGothic"}, {5, u"Unknown Face"}, {9, u"IPAMincho"}};
    for (const auto& [id, face] : fonts) ASSERT_TRUE(table.AddEntryWithId(id, RequestedFont(face)));
    // With argument 1 the call marks every font instead of unmarking it, so the save takes the
    // whole table.
    table.ClearUsedMarks(1);
    ASSERT_EQ(table.Save(storage.Get()), 1);

    CFontTable loaded(nullptr);
    AddTo(loaded, u"DejaVu Sans");  // replaced by the load
    ASSERT_EQ(loaded.Load(storage.Get()), 1);
    EXPECT_EQ(IdsOf(loaded), (std::vector<int16_t>{0, 5, 9}));
    for (const auto& [id, face] : fonts) {
        CWString key;
        ASSERT_TRUE(loaded.GetFontKey(id, key));
        // A key is the face and the style joined by a comma. The fonts were requested with an
        // empty style, so the regular style name has been filled in.
        EXPECT_EQ(key.View(), std::u16string(face) + u",標準");
    }
    EXPECT_EQ(loaded.CountUnnormalizedFonts(), 1);
}

// A loaded table may hold one key under several ids: a lookup by key gives the lowest of those
// still in the table, and a merge maps onto it.
TEST_F(FontStreamTest, RepeatedKeysOfALoadedTableAreFoundLowestIdFirst) {
    // The ids are stored out of order, so the lowest one is neither the first nor the last in the
    // stream.
    PutFontStream(FontStreamBytes()
                      .Header(4)
                      .Font(9, u"IPAGothic")
                      .Font(3, u"IPAGothic")
                      .Font(7, u"IPAGothic")
                      .Font(5, u"IPAMincho")
                      .bytes);
    ASSERT_EQ(table.Load(storage.Get()), 1);
    int16_t found = CFontTable::kNoFont;
    ASSERT_TRUE(table.FindByKey(u"IPAGothic,標準", found));
    EXPECT_EQ(found, 3);

    table.ClearUsedMarks(0);
    table.MarkFontUsed(7);
    table.MarkFontUsed(9);
    // The purge removes 3 and 5. The lookup must then move on to 7, the next id with the same key,
    // and not fail because the first holder is gone.
    table.PurgeNotInUse();
    ASSERT_TRUE(table.FindByKey(u"IPAGothic,標準", found));
    EXPECT_EQ(found, 7);
    EXPECT_FALSE(table.FindByKey(u"IPAMincho,標準", found));
    // A failed lookup also resets the result, so the 7 from the call before it does not linger.
    EXPECT_EQ(found, CFontTable::kNoFont);

    CIdRemapTable remap;
    // The stream still has the four fonts. The three with the IPAGothic key map to 7, while the
    // purged IPAMincho is added anew under an id that the test does not assume.
    ASSERT_EQ(table.MergeFrom(storage.Get(), remap), 1);
    EXPECT_EQ(remap.Map(3), 7);
    EXPECT_EQ(remap.Map(9), 7);
    ASSERT_TRUE(table.FindByKey(u"IPAMincho,標準", found));
    EXPECT_EQ(remap.Map(5), found);

    table.Clear();
    EXPECT_FALSE(table.FindByKey(u"IPAGothic,標準", found));
}

TEST_F(FontStreamTest, BadStreamsLeaveTheTableUnchanged) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t mergeResult;  // another kind of stream merges nothing; a damaged one fails
    };
    // The header announces two fonts but one follows.
    std::vector<uint8_t> truncated = FontStreamBytes().Header(2).Font(0, u"IPAGothic").bytes;
    std::vector<uint8_t> cutName = FontStreamBytes().Header(1).Font(0, u"IPAGothic").bytes;
    // The last field is the style name, two letters and the closing zero at two bytes apiece.
    // Cutting 6 bytes removes it completely.
    cutName.resize(cutName.size() - 6);
    const Case cases[] = {
        {"count 0", FontStreamBytes().Header(0).bytes, 1},
        {"other tag", FontStreamBytes().Text("Fonx").Text("V.01").U16(1).Font(0, u"IPAGothic").bytes, 1},
        {"other version", FontStreamBytes().Text("Font").Text("V.02").U16(1).Font(0, u"IPAGothic").bytes, 1},
        {"fewer fonts than counted", truncated, 0},
        {"name without its end", cutName, 0},
        {"empty", {}, 0},
    };
    const int16_t mincho = Add(u"IPAMincho");
    for (const Case& bad : cases) {
        PutFontStream(bad.bytes);
        // Load rejects every one of these streams, even those that the merge treats as nothing to
        // do. In both cases the table must keep its one font under its id, so nothing may be
        // replaced before the stream has been read through.
        EXPECT_EQ(table.Load(storage.Get()), 0) << bad.name;
        EXPECT_EQ(IdsOf(table), std::vector<int16_t>{mincho}) << bad.name;
        CIdRemapTable remap;
        EXPECT_EQ(table.MergeFrom(storage.Get(), remap), bad.mergeResult) << bad.name;
        EXPECT_EQ(remap.GetCount(), 0u) << bad.name;
        EXPECT_EQ(IdsOf(table), std::vector<int16_t>{mincho}) << bad.name;
    }
}

TEST_F(FontStreamTest, AbsentStreamLoadsAndMergesNothing) {
    const int16_t mincho = Add(u"IPAMincho");
    // Unlike a bad stream, a missing one counts as success for Load, and the present fonts stay.
    EXPECT_EQ(table.Load(storage.Get()), 1);
    CIdRemapTable remap;
    // The pair put in beforehand must be gone afterwards: a merge starts by clearing the table it
    // is given, even if it finds nothing to merge.
    EXPECT_TRUE(remap.Add(1, 2));
    EXPECT_EQ(table.MergeFrom(storage.Get(), remap), 1);
    EXPECT_EQ(remap.GetCount(), 0u);
    EXPECT_EQ(IdsOf(table), std::vector<int16_t>{mincho});
}

// A name field keeps 31 units and the closing zero. The 40-letter face is therefore cut to 31. The
// style has 30 letters and a surrogate pair, so a cut at 31 would split the pair, and the name
// ends at 30 instead.
TEST_F(FontStreamTest, NamesLongerThanTheirFieldAreCut) {
    const std::u16string longFace(40, u'F');
    const std::u16string longStyle = std::u16string(30, u'S') + u"😀";  // a pair across the limit
    PutFontStream(FontStreamBytes().Header(2).Font(3, longFace, longStyle).Font(0x8001, u"IPAGothic").bytes);
    ASSERT_EQ(table.Load(storage.Get()), 1);
    // The font under an id with bit 15 set is no table font and is left out.
    ASSERT_EQ(IdsOf(table), std::vector<int16_t>{3});
    CFontDescription description;
    ASSERT_TRUE(table.GetDescription(3, description));
    EXPECT_EQ(description.FaceName(), longFace.substr(0, 31));
    EXPECT_EQ(description.faceName[31], u'\0');
    EXPECT_EQ(description.StyleName(), std::u16string(30, u'S'));
}

// Fields out of their range come into it once, at load, and the font is keyed by what it
// became: a save and a second load give the same table.
TEST_F(FontStreamTest, DamagedFieldsComeIntoRangeAtLoadAndStayThroughASave) {
    // A face the font service does not know keeps its description as given.
    CFontDescription damaged = RequestedFont(u"Unknown Face", u"標準", -5);
    // The lowest int has no positive counterpart, so limiting it must not go through a plain
    // negation. It has to end at the negative limit, keeping its sign.
    damaged.height = INT_MIN;
    damaged.width = 70000;
    damaged.escapement = 5400;
    // Dropping the full turn of 3600 would leave 1, which is that mark. The field therefore comes
    // out as 0, not as the remainder.
    damaged.orientation = 3601;  // one turn on from the value that marks code page 932 names
    damaged.italic = 7;
    damaged.underline = 0x80;
    damaged.strikeOut = 2;
    damaged.charSet = 99;
    damaged.outPrecision = 200;
    damaged.clipPrecision = 0xFF;
    damaged.quality = 9;
    damaged.pitchAndFamily = 0xFE;
    damaged.classBits = 0xFFFFFFFF;
    damaged.extra = 0xDEADBEEF;
    // Fields that are not changed below, such as clipPrecision, classBits and extra, are expected
    // back exactly as they were stored.
    CFontDescription expected = damaged;
    expected.height = -plat::kMaxFontExtent;
    expected.width = plat::kMaxFontExtent;
    // Angles are tenths of a degree, so 5400 is one and a half turns and comes down to 5400 - 3600
    // = 1800.
    expected.escapement = 1800;
    expected.orientation = 0;
    expected.weight = 0;
    expected.italic = expected.underline = expected.strikeOut = 1;
    expected.charSet = 1;
    expected.outPrecision = 0;
    expected.quality = 0;
    // Only the two lowest bits of 0xFE survive here.
    expected.pitchAndFamily = 0x02;
    // A regular style whose weight asks for bold: the known face draws it bold.
    const CFontDescription heavy = RequestedFont(u"IPAMincho", u"標準", 13200);
    PutFontStream(FontStreamBytes().Header(2).Font(2, damaged).Font(5, heavy).bytes);

    ASSERT_EQ(table.Load(storage.Get()), 1);
    CFontDescription loaded;
    ASSERT_TRUE(table.GetDescription(2, loaded));
    EXPECT_EQ(loaded, expected);
    ASSERT_TRUE(table.GetDescription(5, loaded));
    // The weight 13200 is held at 1000, which counts as bold. The style name and the key follow
    // it, so the font is found under its bold key and no longer under the regular one it was
    // stored with.
    EXPECT_EQ(loaded.weight, 1000);
    EXPECT_EQ(loaded.StyleName(), plat::kBoldStyleName);
    CWString key;
    ASSERT_TRUE(table.GetFontKey(5, key));
    EXPECT_EQ(key.View(), u"IPAMincho,太字");

    table.ClearUsedMarks(1);
    ASSERT_EQ(table.Save(storage.Get()), 1);
    CFontTable again(nullptr);
    ASSERT_EQ(again.Load(storage.Get()), 1);
    ASSERT_EQ(IdsOf(again), IdsOf(table));
    // Going through the table a second time must change nothing: description, its kind and key are
    // compared for every font, so a correction that shifted a value again at each load would fail
    // here.
    for (const int16_t id : IdsOf(table)) {
        CFontDescription first;
        CFontDescription second;
        EXPECT_EQ(again.GetDescriptionKind(id, second), table.GetDescriptionKind(id, first)) << id;
        EXPECT_EQ(second, first) << id;
        CWString firstKey;
        CWString secondKey;
        ASSERT_TRUE(table.GetFontKey(id, firstKey));
        ASSERT_TRUE(again.GetFontKey(id, secondKey));
        EXPECT_EQ(secondKey.View(), firstKey.View()) << id;
    }
}

// The stream's font 3 equals the table's font 7 and maps to it. Its font 1 has an id already taken
// by another face, so it goes to 2, the lowest free id. Id 4 is not in the stream and has no pair.
TEST_F(FontStreamTest, MergeMapsEqualFontsAndAddsNewOnesUnderFreeIds) {
    for (const int16_t id : {0, 1, 7}) {
        const std::u16string_view face = id == 7 ? u"DejaVu Serif" : (id == 0 ? u"IPAMincho" : u"IPAGothic");
        ASSERT_TRUE(table.AddEntryWithId(id, RequestedFont(face)));
    }
    PutFontStream(FontStreamBytes().Header(2).Font(3, u"DejaVu Serif").Font(1, u"IPAPMincho").bytes);

    CIdRemapTable remap;
    ASSERT_EQ(table.MergeFrom(storage.Get(), remap), 1);
    EXPECT_EQ(remap.GetCount(), 2u);
    EXPECT_EQ(remap.Map(3), 7);
    EXPECT_EQ(remap.Map(1), 2);
    EXPECT_EQ(remap.Map(4), 0xFFFF);
    CWString key;
    ASSERT_TRUE(table.GetFontKey(2, key));
    EXPECT_EQ(key.View(), u"IPAPMincho,標準");
}

// Fills slot 0 with one id and the other three with another, by default the -1 that stands for no
// font.
void SetFontIds(int16_t (&ids)[4], int16_t first, int16_t others = -1) {
    ids[0] = first;
    for (int slot = 1; slot < 4; ++slot) ids[slot] = others;
}

TEST_F(FontStreamTest, LayoutRecordsMarkTheirFonts) {
    const int16_t body = Add(u"IPAMincho");
    const int16_t footnote = Add(u"IPAGothic");
    const int16_t decoration = Add(u"DejaVu Serif");
    const int16_t paragraph = Add(u"DejaVu Sans");

    auto layout = std::make_unique<CDocPageLayout>();
    // The negative ids -1, -2 and -3 name no table font, so marking must pass over them without
    // changing the count.
    SetFontIds(layout->Body.FontIds, body, -2);
    SetFontIds(layout->FootnoteArea.FontIds, -1);
    // The fonts sit in late slots and in the last area, so a walk that stops at the first slot or
    // skips an area would miss them.
    layout->FootnoteArea.FontIds[3] = footnote;
    for (CHeaderFooterRecord& record : layout->HeaderFooter) SetFontIds(record.Format.FontIds, -3);
    layout->HeaderFooter[8].Format.FontIds[2] = decoration;
    auto textStyle = std::make_unique<CTextLayoutStyle>();
    SetFontIds(textStyle->FontIds, paragraph);

    table.ClearUsedMarks(0);
    // The paragraph font is still unmarked, so the answer is false with a count of 3. Marking the
    // text style's font completes the table and turns it to true.
    EXPECT_FALSE(table.MarkPageLayoutFonts(*layout));
    EXPECT_EQ(table.GetUsedCount(), 3);
    EXPECT_TRUE(table.MarkTextStyleFonts(*textStyle));
    // An empty list marks nothing, but the result still describes the whole table: true now, false
    // after the marks are cleared.
    EXPECT_TRUE(table.MarkFontIdsUsed({}));

    table.ClearUsedMarks(0);
    EXPECT_FALSE(table.MarkFontIdsUsed({}));
    auto pageStyle = std::make_unique<CPageLayoutStyle>();
    SetFontIds(pageStyle->Body.FontIds, -1);
    SetFontIds(pageStyle->FootnoteArea.FontIds, -1);
    for (CHeaderFooterRecord& record : pageStyle->HeaderFooter) SetFontIds(record.Format.FontIds, body);
    pageStyle->HeaderFooter[4].Format.FontIds[1] = decoration;
    EXPECT_FALSE(table.MarkPageStyleFonts(*pageStyle));
    // The body font stands in all nine areas but counts once, since marking a marked font does not
    // raise the count. The decoration font is the second.
    EXPECT_EQ(table.GetUsedCount(), 2);
    table.PurgeNotInUse();
    EXPECT_EQ(IdsOf(table), (std::vector<int16_t>{body, decoration}));
}

}  // namespace
}  // namespace vlk::font_test
