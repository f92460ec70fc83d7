// The stand-in HTML controls: made by ProgID as embedded controls, their properties by id and
// by name read back, records lent to their methods, and the picture control's natural extent
// from its file's header.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/com/lent_records.h"
#include "platform/objects/html_controls.h"
#include "platform/objects/ole_persistence.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/utf16_string.h"

namespace plat::objects {
namespace {

// Makes the HTML controls through the class registry and OleCreate, as a container does, and
// drives them through the interfaces they answer to. What a control was told is checked from two
// sides: read back through Invoke, and looked up in the state HtmlControlStateOf returns. That
// state is also what saving writes and loading restores, so the encoding is tested both through
// storages and directly on damaged bytes. The tests share one process-wide registry, and each
// makes its own objects and storages.
class HtmlControlsTest : public ::testing::Test {
protected:
    // Runs before each test while nothing unregisters the classes, so registering them a second
    // time in the same process must also answer S_OK.
    void SetUp() override { ASSERT_EQ(RegisterHtmlControls(TheClassRegistry()), S_OK); }

    // Goes from ProgID to class id to a new object in a memory storage of its own. The checks do
    // not stop the test, so after a failure the pointer returned may be empty.
    static ComPtr<IOleObject> Create(std::u16string_view progId) {
        CLSID clsid{};
        EXPECT_EQ(TheClassRegistry().ClsidFromProgId(progId, clsid), S_OK);
        ComPtr<IStorage> storage;
        EXPECT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
        ComPtr<IOleObject> object;
        EXPECT_EQ(OleCreate(clsid, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, storage.Get(),
                            reinterpret_cast<void**>(object.Out())),
                  S_OK);
        return object;
    }
    // Gives an empty pointer when the interface is refused, which lets a test check for a refusal
    // too. Attach takes over the reference QueryInterface has already counted; adding another
    // would leak the object.
    template <class Interface>
    static ComPtr<Interface> Query(IUnknown* object, const IID& iid) {
        void* out = nullptr;
        if (Failed(object->QueryInterface(iid, &out))) return {};
        return ComPtr<Interface>::Attach(static_cast<Interface*>(out));
    }
    static Variant Text(std::u16string text) {
        Variant v;
        v.vt = VT_BSTR;
        v.text = std::move(text);
        return v;
    }
    static Variant Long(int32_t value) { return Variant{VT_I4, value, {}, {}}; }
};

TEST_F(HtmlControlsTest, EachControlKeepsWhatItIsToldByIdAndByName) {
    struct Case {
        std::u16string_view progId;
        std::u16string_view name;  // empty: by id only
        int32_t id;
        Variant value;
    };
    // Rows without a name are put and read by id alone. -1 in the VT_BOOL row is automation's
    // true, and the negative ids show that stock properties pass through the same calls as the
    // controls' own.
    const Case cases[] = {
        {kMovieControlProgId, u"FileName", 1, Text(u"c:\\m.avi")},
        {kMovieControlProgId, u"autostart", 2, Variant{VT_BOOL, -1, {}, {}}},
        {kMovieControlProgId, u"MovieWindowSize", 4, Long(6)},
        {kJavaControlProgId, {}, 2, Text(u"param")},
        {kPlugInControlProgId, {}, 1, Text(u"a.mid")},
        {kMarqueeControlProgId, {}, 5, Long(-1)},
        {kMarqueeControlProgId, {}, 6, Text(u"流れる")},
        {kMarqueeControlProgId, u"BackColor", -501, Long(0x00FF00)},
        {kMarqueeControlProgId, {}, -513, Long(0x0000FF)},
        {kAnimationGifControlProgId, u"Picture", 1, Text(u"a.gif")},
        {kAudioVideoControlProgId, u"FileName", 1, Text(u"a.wav")},
    };
    for (const Case& c : cases) {
        // A new control for each row, so a value left by an earlier row cannot pass for this
        // one's.
        const auto object = Create(c.progId);
        const auto dispatch = Query<IDispatch>(object.Get(), IID_IDispatch);
        ASSERT_TRUE(dispatch);
        if (!c.name.empty()) {
            // The string view is copied because GetIDsOfNames takes NUL-terminated names.
            const std::u16string name(c.name);
            const char16_t* names[] = {name.c_str()};
            int32_t ids[] = {0};
            ASSERT_EQ(dispatch->GetIDsOfNames(names, 0x800, ids), S_OK);
            EXPECT_EQ(ids[0], c.id);
        }
        const Variant put[] = {c.value};
        ASSERT_EQ(dispatch->Invoke(c.id, 0x800, DISPATCH_PROPERTYPUT, put, nullptr), S_OK);
        Variant got;
        ASSERT_EQ(dispatch->Invoke(c.id, 0x800, DISPATCH_PROPERTYGET, {}, &got), S_OK);
        // Type, text and number are all compared, so a value converted on the way, such as a
        // number kept as text, is noticed even if it looks alike.
        EXPECT_EQ(got.vt, c.value.vt);
        EXPECT_EQ(got.text, c.value.text);
        EXPECT_EQ(got.intValue, c.value.intValue);
        const HtmlControlState* state = HtmlControlStateOf(object.Get());
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->progId, c.progId);
        ASSERT_NE(state->Property(c.id), nullptr);
    }
}

TEST_F(HtmlControlsTest, RefusesUnknownMembersAndWrongTypes) {
    // The pointer Create returns is gone at the end of this statement; the reference held by
    // `dispatch` keeps the control alive.
    const auto dispatch = Query<IDispatch>(Create(kMovieControlProgId).Get(), IID_IDispatch);
    const char16_t* names[] = {u"Volume"};
    // Starts at 0, which is not DISPID_UNKNOWN, so the check below proves that the failed lookup
    // wrote the id.
    int32_t ids[] = {0};
    EXPECT_EQ(dispatch->GetIDsOfNames(names, 0x800, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    const Variant number[] = {Long(3)};
    // Id 1 is the movie control's FileName, a text. The number is refused, not converted.
    EXPECT_EQ(dispatch->Invoke(1, 0x800, DISPATCH_PROPERTYPUT, number, nullptr), DISP_E_TYPEMISMATCH);
    // The same number sent to an id the control lacks gives the other error, so callers can tell a
    // missing member from a wrong type.
    EXPECT_EQ(dispatch->Invoke(99, 0x800, DISPATCH_PROPERTYPUT, number, nullptr), DISP_E_MEMBERNOTFOUND);
    // The Java control's properties have no names.
    const auto java = Query<IDispatch>(Create(kJavaControlProgId).Get(), IID_IDispatch);
    const char16_t* colour[] = {u"Colour"};
    EXPECT_EQ(java->GetIDsOfNames(colour, 0x800, ids), DISP_E_UNKNOWNNAME);
}

TEST_F(HtmlControlsTest, MethodsTakeAndFillLentRecords) {
    const auto object = Create(kPlugInControlProgId);
    const auto dispatch = Query<IDispatch>(object.Get(), IID_IDispatch);
    std::array<uint8_t, 6> given{1, 2, 3, 4, 5, 6};
    uint32_t stale = 0;
    {
        // The record is lent for this block alone. Its handle travels as a 32-bit integer
        // argument, and the destructor ends the loan.
        const LentRecord lent(given);
        ASSERT_NE(lent.Handle(), 0u);
        // Kept past the block to try the handle once the loan is over.
        stale = lent.Handle();
        const Variant argument[] = {Long(static_cast<int32_t>(lent.Handle()))};
        ASSERT_EQ(dispatch->Invoke(3, 0x800, DISPATCH_METHOD, argument, nullptr), S_OK);
    }
    const HtmlControlState* state = HtmlControlStateOf(object.Get());
    ASSERT_EQ(state->records.size(), 1u);
    // Compared after the loan has ended: the control must hold the six bytes itself and not rely
    // on the handle.
    EXPECT_EQ(state->records[0].second, std::vector<uint8_t>(given.begin(), given.end()));
    // A handle no longer lent reaches nothing.
    const Variant old[] = {Long(static_cast<int32_t>(stale))};
    EXPECT_EQ(dispatch->Invoke(3, 0x800, DISPATCH_METHOD, old, nullptr), E_INVALIDARG);

    // The receiving record is shorter than the kept one, so method 4 may write just the first four
    // of the six bytes: 1, 2, 3, 4.
    std::array<uint8_t, 4> filled{};
    const LentRecord lent(filled);
    const Variant argument[] = {Long(static_cast<int32_t>(lent.Handle()))};
    ASSERT_EQ(dispatch->Invoke(4, 0x800, DISPATCH_METHOD, argument, nullptr), S_OK);
    EXPECT_EQ(filled, (std::array<uint8_t, 4>{1, 2, 3, 4}));
}

TEST_F(HtmlControlsTest, WhatAControlKeepsIsSavedWithItAndReadBack) {
    const auto object = Create(kJavaControlProgId);
    const auto dispatch = Query<IDispatch>(object.Get(), IID_IDispatch);
    const Variant text[] = {Text(u"<PARAM NAME=a VALUE=1>")};
    ASSERT_EQ(dispatch->Invoke(2, 0x800, DISPATCH_PROPERTYPUT, text, nullptr), S_OK);
    std::array<uint8_t, 3> record{7, 8, 9};
    {
        const LentRecord lent(record);
        const Variant argument[] = {Long(static_cast<int32_t>(lent.Handle()))};
        // A record given by method is saved along with the property, so both kinds of kept data go
        // through the round trip.
        ASSERT_EQ(dispatch->Invoke(8, 0x800, DISPATCH_METHOD, argument, nullptr), S_OK);
    }
    ComPtr<IStorage> storage;
    ASSERT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
    const auto persist = Query<IPersistStorage>(object.Get(), IID_IPersistStorage);
    // Saved into a storage other than the one the control was created in, hence false for "same as
    // load".
    ASSERT_EQ(OleSave(persist.Get(), storage.Get(), false), S_OK);

    ComPtr<IOleObject> loaded;
    // No class is named here: OleLoad finds it in the storage, so this also proves that OleSave
    // wrote it there.
    ASSERT_EQ(OleLoad(storage.Get(), IID_IOleObject, nullptr, reinterpret_cast<void**>(loaded.Out())), S_OK);
    const HtmlControlState* state = HtmlControlStateOf(loaded.Get());
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->Property(2), nullptr);
    EXPECT_EQ(state->Property(2)->text, u"<PARAM NAME=a VALUE=1>");
    ASSERT_EQ(state->records.size(), 1u);
    EXPECT_EQ(state->records[0].second, (std::vector<uint8_t>{7, 8, 9}));
}

TEST_F(HtmlControlsTest, KeptStateOfAnotherFormIsRefused) {
    HtmlControlState state;
    state.properties.emplace_back(1, Text(u"m.avi"));
    state.properties.emplace_back(4, Long(6));
    state.fileName = u"";
    const std::vector<uint8_t> good = EncodeHtmlControlState(state);
    HtmlControlState back;
    // The ProgID is needed for parsing because the same id has different types in different
    // controls: 1 is a text for the movie control and a number for the marquee.
    ASSERT_TRUE(ParseHtmlControlState(kMovieControlProgId, good, back));
    ASSERT_EQ(back.properties.size(), 2u);
    EXPECT_EQ(back.properties[0].second.text, u"m.avi");
    EXPECT_EQ(back.properties[1].second.intValue, 6);

    struct Case {
        const char* what;
        std::u16string_view progId;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut = good;
    cut.pop_back();
    std::vector<uint8_t> version = good;
    // The first byte belongs to the format version; 2 is not accepted.
    version[0] = 2;
    std::vector<uint8_t> longText = good;
    longText[10] = 0xFF;  // the first text's length past the bytes
    const Case cases[] = {
        {"cut", kMovieControlProgId, cut},
        {"version", kMovieControlProgId, version},
        {"text length", kMovieControlProgId, longText},
        {"member of another control", kMarqueeControlProgId, good},  // 1 is a number there
        {"unknown control", u"VL.Other.1", good},
        {"nothing", kMovieControlProgId, {}},
    };
    for (const Case& c : cases) {
        HtmlControlState untouched;
        // A marker value. A parse that fails must leave the caller's state as it was, so 5 has to
        // survive every row.
        untouched.option = 5;
        EXPECT_FALSE(ParseHtmlControlState(c.progId, c.bytes, untouched)) << c.what;
        EXPECT_EQ(untouched.option, 5) << c.what;
    }
}

TEST_F(HtmlControlsTest, PictureControlTakesItsExtentFromTheFile) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "html_controls_test";
    // An existing folder is accepted, so a run that an ASSERT stopped before remove_all does not
    // break the next one.
    std::filesystem::create_directories(folder);
    const std::filesystem::path gif = folder / "a.gif";
    {
        // The inner block closes the stream, so the bytes are on disk before the control opens the
        // file.
        std::ofstream out(gif, std::ios::binary);
        // Just a GIF's signature and screen descriptor, 13 bytes with no image data: width 96 and
        // height 48, low byte first. The extent has to come from these alone.
        const char bytes[] = {'G', 'I', 'F', '8', '9', 'a', 96, 0, 48, 0, 0, 0, 0};
        out.write(bytes, sizeof bytes);
    }
    struct Case {
        std::filesystem::path file;
        gfx::Size extent;
        int32_t kind;
    };
    // Extents are in hundredths of a millimetre at 96 pixels to the inch: 96 pixels are one inch,
    // 2540, and 48 are 1270. A missing file gives 300 x 300 and no picture.
    const Case cases[] = {{gif, {2540, 1270}, kGifPicture}, {folder / "missing.gif", {300, 300}, kNoPicture}};
    for (const Case& c : cases) {
        const auto object = Create(kPictureControlProgId);
        const auto picture = Query<IHtmlPictureControl>(object.Get(), IID_HtmlPictureControl);
        ASSERT_TRUE(picture);
        // Another control of the family does not offer the picture interface.
        EXPECT_FALSE(Query<IHtmlPictureControl>(Create(kMovieControlProgId).Get(), IID_HtmlPictureControl));
        // Answers S_OK for the missing file as well; the failure shows in the extent and the kind.
        ASSERT_EQ(picture->SetFileName(Utf8ToUtf16(c.file.string()).c_str()), S_OK);
        ASSERT_EQ(picture->SetOption(0), S_OK);
        gfx::Size extent;
        ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
        EXPECT_EQ(extent, c.extent) << c.file;
        int32_t kind = -1;
        ASSERT_EQ(picture->GetPictureKind(&kind), S_OK);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(HtmlControlStateOf(picture.Get())->option, 0);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace plat::objects
