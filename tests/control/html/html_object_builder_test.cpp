// The builders of the HTML import's embedded elements over a body text store, with the stand-in
// controls in their frames, and the object step that hands the controls their files.

#include "control/html/html_object_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "control/convert/store_text.h"
#include "control/html/html_control_driver.h"
#include "control/html/html_import_session.h"
#include "control/html/html_kept_fields.h"
#include "control/html/html_link_list.h"
#include "control/html/html_object_step.h"
#include "control/html/html_options.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/modules/html/html_map_datum.h"
#include "platform/objects/html_controls.h"
#include "platform/registry/registry.h"
#include "platform/util/path_map.h"
#include "tests/control/html/html_object_test_site.h"
#include "tests/support/scoped_registry.h"

namespace vlk {
namespace {

namespace sw = plat::html::solid_word;
using plat::html::HtmlSolidRecord;

// The record keeps only the address, so the text must outlive the build and the object step.
// String literals do, which is why the tests pass nothing else.
plat::ModuleWord T(const char16_t* text) { return reinterpret_cast<plat::ModuleWord>(text); }

class HtmlObjectBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration has to come before a build that needs a frame, because the site looks a
        // control's ProgID up in this registry and refuses one it does not find.
        ASSERT_EQ(plat::objects::RegisterHtmlControls(plat::TheClassRegistry()), plat::S_OK);
        ASSERT_TRUE(ReplaceStoreText(body, u"ab"));
        session.site = &site;
        session.body = &body;
        session.links = &links;
        session.baseUrl = u"file:///C|/web/index.htm";
        session.charsPerLine = 40;
        // Widths given in percent are taken from this value, so a rule of 50 percent comes out as
        // 8000.
        session.textWidth = 16000;
        session.textHeight = 24000;
    }
    // The use cells are deleted here through the pointers GetUse() hands out, and this has to
    // happen before Clear(), after which the list no longer leads to them. The download test also
    // calls this between its rounds, so it must leave the list ready for new links.
    void TearDown() override {
        for (int32_t i = 0; i < links.Count(); ++i) {
            for (int32_t u = 0, n = links.GetUseCount(i); u < n; ++u) {
                HtmlLinkCell* cell = nullptr;
                int32_t frame = 0;
                if (links.GetUse(i, u, cell, frame)) delete cell;
            }
        }
        links.Clear();
    }

    // Builds the solid of the kind at position 1 of the body.
    int32_t Build(int32_t kind, HtmlSolidRecord& record, const char16_t* url = nullptr, const char16_t* target = nullptr) {
        // The casts are there because the solid's link fields take non-const pointers. A null URL
        // or target stands for an object without a link.
        HtmlSolidObject solid;
        solid.record = &record;
        solid.linkUrl = const_cast<char16_t*>(url);
        solid.linkTarget = const_cast<char16_t*>(target);
        // The array has room for the longest record, so one size serves whichever kind is packed.
        std::array<HtmlObjectWord, kMaxHtmlObjectWords> words{};
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning int32_t cannot do.
        EXPECT_TRUE(solid.Pack(kind, words));
        return BuildHtmlObject(session, kind, words, 1);
    }
    std::u16string Units(int32_t pos, int32_t n) {
        std::u16string units(static_cast<size_t>(n), u'\0');
        // The count returned is checked too, since a short read would otherwise show up only as
        // NUL units at the end of the string.
        EXPECT_EQ(body.GetChars(pos, n, units.data()), n);
        return units;
    }
    // An unknown frame number throws from at(). The reference points into the control's own state,
    // so it must not be used once the frame is erased.
    const plat::objects::HtmlControlState& State(int32_t frame) {
        return *plat::objects::HtmlControlStateOf(site.frames.at(frame).control.Get());
    }

    // The value goes to the fixture's registry. A failed ASSERT here leaves only this helper, and
    // the calling test carries on.
    void SetOption(std::u16string_view name, plat::RegistryValue value) {
        ASSERT_EQ(registry.SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, name, std::move(value)),
                  plat::RegStatus::Success);
    }

    // The order of these two matters: the scoped installation refers to the registry, so it is
    // declared after it and therefore destroyed before it.
    plat::Registry registry;
    test_support::ScopedRegistry installed{registry};
    CTextStore body{nullptr, 0, false};
    CHtmlObjectTestSite site;
    CHtmlLinkList links;
    HtmlImportSession session;
};

// Packing and unpacking must return the same record, tag and number for each solid kind. The map
// tag is carried by the mapped picture alone: 99 goes in for each kind, and the other two give
// back 0.
TEST_F(HtmlObjectBuilderTest, SolidWordsPackIntoTheirKindsCell) {
    HtmlSolidRecord record;
    HtmlSolidObject solid{&record, nullptr, nullptr, 77, 509, 2, 99};
    for (const int32_t kind : {html_kind::kPicture, html_kind::kMappedPicture, html_kind::kStyle}) {
        std::array<HtmlObjectWord, kMaxHtmlObjectWords> words{};
        ASSERT_TRUE(solid.Pack(kind, words));
        // A fresh solid is unpacked into, so the values checked below can only have come from the
        // words.
        HtmlSolidObject back;
        ASSERT_TRUE(back.Unpack(kind, words));
        EXPECT_EQ(back.record, &record);
        EXPECT_EQ(back.solidTag, 77u);
        EXPECT_EQ(back.number, 2);
        EXPECT_EQ(back.mapTag, kind == html_kind::kMappedPicture ? 99u : 0u);
    }
    std::array<HtmlObjectWord, kMaxHtmlObjectWords> words{};
    // Tables and text positions are not solids, so Pack() refuses them and does not fill in a
    // cell.
    EXPECT_FALSE(solid.Pack(html_kind::kTable, words));
    EXPECT_FALSE(solid.Pack(html_kind::kTextPosition, words));
}

// Separates "nothing to create" from "could not be created". A builder returns 1 for an anchor
// without a name or a note without text, and 0 when the site turns down a filled one.
TEST_F(HtmlObjectBuilderTest, AnchorsAndNotesWithTextAreMadeEmptyOnesSkipped) {
    HtmlSolidRecord anchor;
    anchor.words[sw::kAnchorName] = T(u"top");
    HtmlSolidRecord note;
    note.words[sw::kNoteText] = T(u"メモ");
    HtmlSolidRecord empty;
    EXPECT_EQ(Build(html_kind::kAnchor, anchor), 1);
    EXPECT_EQ(Build(html_kind::kNote, note), 1);
    EXPECT_EQ(Build(html_kind::kAnchor, empty), 1);
    EXPECT_EQ(Build(html_kind::kNote, empty), 1);  // not created, the build goes on
    // The site records whatever it is handed, even an empty name, so a single entry shows that the
    // empty anchor never reached it. The same goes for the notes below.
    ASSERT_EQ(site.positions.size(), 1u);
    EXPECT_EQ(site.positions[0], (std::pair<std::u16string, int32_t>{u"top", 1}));
    ASSERT_EQ(site.notes.size(), 1u);
    EXPECT_EQ(site.notes[0].first, u"メモ");

    // From here the site answers false without recording anything, and the builders must pass that
    // on as a failed build.
    site.refuse = true;
    EXPECT_EQ(Build(html_kind::kAnchor, anchor), 0);
    EXPECT_EQ(Build(html_kind::kNote, note), 0);
}

// A rule becomes a run of 30 units in the body whose width, style, size and colour come from the
// record. The units are compared one by one, so a change in the layout shows here first.
TEST_F(HtmlObjectBuilderTest, RulesTakeTheirWidthStyleAndColour) {
    // The first four fields are what the record is given and the last two are what the text must
    // hold. Unit 2 is percent, 1 is pixels and 0 means that no width was given.
    struct Case {
        int32_t value, unit, size, colour;
        int32_t width;  // 0: no rule
        char16_t style;
    };
    // The widths are in hundredths of a millimetre. 50 percent of 16000 is 8000, and 96 pixels at
    // 96 to the inch are 2540. A value of 0 falls back to the full 16000 in either unit.
    const Case cases[] = {
        {50, 2, 2, -1, 8000, 1},               // half the line: text width / 2
        {0, 2, 3, 0x00FF0000, 16000, 2},       // percent without a value: the whole line
        {96, 1, 5, 0x000000FF, 2540, 3},       // 96 pixels: one inch
        {0, 1, 1, -1, 16000, 1},               // pixels without a value: the text width
        {0, 0, 2, -1, 16000, 1},               // no width: the line
    };
    for (const Case& c : cases) {
        // The text is put back for each case, so every rule is built into the same body and the
        // growth of 30 units can be checked each time.
        ASSERT_TRUE(ReplaceStoreText(body, u"ab"));
        const int32_t before = body.GetCount();
        HtmlSolidRecord rule;
        rule.words[sw::kRuleWidth] = c.value;
        rule.words[sw::kRuleWidthUnit] = c.unit;
        rule.words[sw::kRuleSize] = c.size;
        rule.words[sw::kRuleColour] = c.colour;
        ASSERT_EQ(Build(html_kind::kRule, rule), 1);
        ASSERT_EQ(body.GetCount(), before + 30) << c.value;
        // The text holds the colour with its lowest and third bytes exchanged: 0x00FF0000 turns
        // into 0x000000FF and the other way round. A colour of -1 means none was given and is
        // stored as 0. The middle byte is zero in each case, so no term is needed for it.
        const auto swapped = static_cast<uint32_t>(c.colour == -1 ? 0 : ((c.colour & 0xFF) << 16) | ((c.colour >> 16) & 0xFF));
        // The 30 units fall into runs of 17 (up to the first 31), 7 (up to the 29), a single 5,
        // and 5 more from the 30 to the last 31. The colour takes two units, low half first.
        const std::u16string expected{28, 0, 17, 0, 9, static_cast<char16_t>(c.width), 31, 144, c.style, 2,
                                      static_cast<char16_t>(c.size), static_cast<char16_t>(swapped),
                                      static_cast<char16_t>(swapped >> 16), 17, 0, 0, 31,
                                      28, 1, 7, 0, 0, 1, 29, 5, 30, 5, 0, 1, 31};
        EXPECT_EQ(Units(1, 30), expected) << c.value << " " << c.unit;
    }
}

// These elements are not shown but kept as fields, and the first parameter of the field tells what
// it came from. Kept elements store their own text there, scripts and styles the element's name.
TEST_F(HtmlObjectBuilderTest, KeptElementsScriptsAndStylesBecomeFields) {
    HtmlSolidRecord kept;
    kept.words[sw::kKeptHead] = 1;
    kept.words[sw::kKeptText] = T(u"<META NAME=x>");
    HtmlSolidRecord script;
    script.words[sw::kScriptAttributes] = T(u"LANGUAGE=\"JavaScript\"");
    script.words[sw::kScriptContent] = T(u"alert(1)");
    struct Case {
        int32_t kind;
        HtmlSolidRecord* record;
        uint16_t field;
        std::u16string firstText;
    };
    // The script record is used twice on purpose. Only the kind passed to the build differs, so
    // "SCRIPT" or "STYLE" must come from the kind and not from the record.
    const Case cases[] = {{html_kind::kKept, &kept, kKeptHeadElementKind, u"<META NAME=x>"},
                          {html_kind::kScript, &script, kScriptFieldKind, u"SCRIPT"},
                          {html_kind::kStyle, &script, kScriptFieldKind, u"STYLE"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ReplaceStoreText(body, u"ab"));
        ASSERT_EQ(Build(c.kind, *c.record), 1);
        CTextFieldAccess fields(&body, nullptr);
        FieldHeader header;
        // The field must begin exactly at position 1, where it was built. A length of 0 or less
        // would mean that no field starts there.
        ASSERT_GT(fields.ReadFieldHeader(1, header), 0);
        EXPECT_EQ(header.kind, c.field);
        char16_t text[64] = {};
        ASSERT_GT(fields.GetParamText(1, 0, text, 64, nullptr), 0);
        EXPECT_EQ(std::u16string(text), c.firstText);
    }
}

// A picture, movie or plug-in gets a control in a frame of its own, and the text holds only an
// anchor naming that frame. The test checks the frame's settings, the anchor units and the entry
// in the link list together, since the object step depends on the list to find the frame again.
TEST_F(HtmlObjectBuilderTest, PicturesBecomeControlsInFramesAnchoredInTheText) {
    struct Case {
        int32_t kind;
        const char16_t* picture;
        const char16_t* movie;
        int32_t alignment;
        std::u16string_view progId;
        bool floating;
        std::optional<int32_t> oleState;
        std::u16string source;
    };
    // The alignment decides how the frame is placed: 5 and 10 make it float, 3 and 9 keep it in
    // the line. Only the frames in the line get an OLE state, 2 and 0 here, and for floating ones
    // the setter is never called. In the second case both sources are given, and the movie wins
    // over the picture.
    const Case cases[] = {
        {html_kind::kPicture, u"pic/a.gif", nullptr, 3, plat::objects::kPictureControlProgId, false, 2,
         u"file:///C|/web/pic/a.gif"},
        {html_kind::kPicture, u"a.gif", u"clip.avi", 5, plat::objects::kMovieControlProgId, true, std::nullopt,
         u"file:///C|/web/clip.avi"},
        {html_kind::kMappedPicture, u"map.gif", nullptr, 10, plat::objects::kPictureControlProgId, true, std::nullopt,
         u"file:///C|/web/map.gif"},
        {html_kind::kPlugIn, u"tune.mid", nullptr, 9, plat::objects::kPlugInControlProgId, false, 0,
         u"file:///C|/web/tune.mid"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ReplaceStoreText(body, u"ab"));
        HtmlSolidRecord record;
        record.words[sw::kAlignment] = c.alignment;
        if (c.kind == html_kind::kPlugIn) {
            record.words[sw::kPlugInSource] = T(c.picture);
        } else {
            record.words[sw::kPictureSource] = T(c.picture);
            record.words[sw::kMovieSource] = T(c.movie);
        }
        ASSERT_EQ(Build(c.kind, record, u"next.htm", u"_top"), 1);
        // The site numbers its frames upwards, so the last one in the map is the one just made.
        // Frames of earlier cases stay, which gives each case another number in its anchor.
        const auto& [frame, made] = *site.frames.rbegin();
        EXPECT_EQ(made.progId, c.progId);
        EXPECT_EQ(made.request.floating, c.floating);
        EXPECT_EQ(made.oleState, c.oleState);
        EXPECT_EQ(made.option, 1);
        // The link's address is recorded as it was passed in, whereas the source below is made
        // absolute against the base URL.
        EXPECT_EQ(made.url, u"next.htm");
        EXPECT_EQ(made.target, u"_top");
        EXPECT_EQ(made.source, c.source);
        // The flags go into the text as two units, low half first: 0x120507 is written as 0x0507
        // and 0x0012, and 0x100107 as 0x0107 and 0x0010.
        const uint32_t flags = c.floating ? 0x120507 : 0x100107;
        // The ninth unit is the frame's number, the tie between the text and its control. The
        // units add up to 14 + 7 + 1 + 5 = 27.
        const std::u16string anchor{28, 0, 14, 0, 48, 0xFFFF, static_cast<char16_t>(flags), static_cast<char16_t>(flags >> 16),
                                    static_cast<char16_t>(frame), 0, 14, 0, 0, 31,
                                    28, 1, 7, 0, 0, 1, 29, 2, 30, 5, 0, 1, 31};
        EXPECT_EQ(Units(1, 27), anchor);
        // The list files links by kind: 0 for pictures and movies, 1 for mapped pictures and 2 for
        // plug-ins. Find() gives a negative index when the URL is not listed under that kind.
        ASSERT_GE(links.Find(c.kind == html_kind::kMappedPicture ? 1 : c.kind == html_kind::kPlugIn ? 2 : 0, c.source), 0);
    }
}

// A failed build must leave no trace. An anchor without a frame, or a link whose use names no
// frame, would mislead the later steps, so both the text length and the list are checked.
TEST_F(HtmlObjectBuilderTest, AFrameThatCannotBeMadeFailsTheBuild) {
    site.refuse = true;
    const int32_t before = body.GetCount();
    HtmlSolidRecord record;
    record.words[sw::kPictureSource] = T(u"a.gif");
    EXPECT_EQ(Build(html_kind::kPicture, record), 0);
    EXPECT_EQ(body.GetCount(), before);
    EXPECT_EQ(links.Count(), 0);
}

// When the site cannot hold control frames, the element is not lost but stored as a kept body
// field, and the build still counts as a success. The picture keeps its source as text, the
// marquee its words.
TEST_F(HtmlObjectBuilderTest, WithoutFramesPicturesAndMarqueesStayKeptElements) {
    site.framesHere = false;
    HtmlSolidRecord picture;
    picture.words[sw::kPictureSource] = T(u"a.gif");
    HtmlSolidRecord marquee;
    marquee.words[sw::kMarqueeText] = T(u"news");
    for (auto [kind, record, text] : {std::tuple{html_kind::kPicture, &picture, u"a.gif"},
                                      std::tuple{html_kind::kMarquee, &marquee, u"news"}}) {
        ASSERT_TRUE(ReplaceStoreText(body, u"ab"));
        ASSERT_EQ(Build(kind, *record), 1);
        CTextFieldAccess fields(&body, nullptr);
        FieldHeader header;
        ASSERT_GT(fields.ReadFieldHeader(1, header), 0);
        EXPECT_EQ(header.kind, kKeptBodyElementKind);
        char16_t kept[16] = {};
        ASSERT_GT(fields.GetParamText(1, 0, kept, 16, nullptr), 0);
        EXPECT_EQ(std::u16string(kept), text);
    }
    // The counter belongs to the session and is not reset between the two builds, so it reaches 2.
    EXPECT_EQ(session.keptObjects, 2);
    EXPECT_TRUE(site.frames.empty());
    EXPECT_EQ(links.Count(), 0);
}

// The builder passes a marquee's settings to the control as numbered properties, and the test
// reads them back through a driver on the same control.
TEST_F(HtmlObjectBuilderTest, MarqueesAreSetUpThroughTheirDriver) {
    HtmlSolidRecord record;
    record.words[sw::kMarqueeBehaviour] = 3;
    record.words[sw::kMarqueeDirection] = 2;
    record.words[sw::kMarqueeAmount] = 6;
    record.words[sw::kMarqueeDelay] = 85;
    record.words[sw::kMarqueeLoop] = -1;
    record.words[sw::kMarqueeBackColour] = 0x00112233;
    record.words[sw::kMarqueeForeColour] = -1;
    record.words[sw::kMarqueeText] = T(u"お知らせ");
    record.words[sw::kAlignment] = 1;
    const int32_t before = body.GetCount();
    ASSERT_EQ(Build(html_kind::kMarquee, record), 1);
    const auto& [frame, made] = *site.frames.rbegin();
    EXPECT_EQ(made.progId, plat::objects::kMarqueeControlProgId);
    EXPECT_EQ(made.oleState, 1);
    // The site fills in a control's natural width only where the request has 0, so the text width
    // found here was asked for by the builder.
    EXPECT_EQ(made.size.width, session.textWidth);
    CHtmlControlDriver driver(site.FrameControlDispatch(frame));
    struct Expect {
        int32_t id, value;
    };
    // Amount 6, delay 85 and loop -1 arrive unchanged under ids 4, 5 and 3. The back colour has
    // its outer bytes exchanged on the way, from 0x00112233 to 0x00332211.
    for (const Expect e : {Expect{1, 2}, Expect{2, 1}, Expect{3, -1}, Expect{4, 6}, Expect{5, 85}, Expect{-501, 0x00332211}}) {
        int32_t value = 0;
        ASSERT_EQ(driver.GetLong(e.id, value), plat::S_OK) << e.id;
        EXPECT_EQ(value, e.value) << e.id;
    }
    // A null property means it was never set. The control therefore keeps its own default instead
    // of receiving -1 as a colour.
    EXPECT_EQ(State(frame).Property(-513), nullptr);  // no fore colour given
    std::u16string text;
    ASSERT_EQ(driver.GetText(6, text), plat::S_OK);
    EXPECT_EQ(text, u"お知らせ");
    EXPECT_EQ(body.GetCount(), before + 27);
}

// Names are resolved to ids by the control itself, without regard to case. A name it does not know
// is no error: setting returns S_FALSE and reading gives an empty text.
TEST_F(HtmlObjectBuilderTest, DriversReachTheControlsByIdAndByName) {
    HtmlSolidRecord record;
    record.words[sw::kPictureSource] = T(u"a.gif");
    record.words[sw::kMovieSource] = T(u"m.avi");
    ASSERT_EQ(Build(html_kind::kPicture, record), 1);
    CHtmlControlDriver movie(site.FrameControlDispatch(site.frames.rbegin()->first));
    EXPECT_EQ(movie.IdOf(u"FileName"), 1);
    EXPECT_EQ(movie.IdOf(u"Volume"), std::nullopt);
    EXPECT_EQ(movie.SetTextByName(u"Volume", u"x"), plat::S_FALSE);  // unknown names set nothing
    EXPECT_EQ(movie.GetTextByName(u"Volume"), u"");
    ASSERT_EQ(movie.SetTextByName(u"FileName", u"m.avi"), plat::S_OK);
    EXPECT_EQ(movie.GetTextByName(u"filename"), u"m.avi");
    int32_t number = 0;
    // Id 1 holds the file name set above, and a text that is no number is refused rather than read
    // as 0.
    EXPECT_EQ(movie.GetLong(1, number), plat::DISP_E_TYPEMISMATCH);
    // A driver may be built on a null dispatch. Its calls then fail with E_POINTER, so callers
    // need not test the pointer first.
    CHtmlControlDriver none(nullptr);
    EXPECT_EQ(none.SetLong(1, 1), plat::E_POINTER);
}

// Even when no file can be had, the step returns 1, sizes the controls and passes the applet its
// settings. The host is asked a single time although several objects failed.
TEST_F(HtmlObjectBuilderTest, ObjectStepWithoutFilesSizesControlsAndAsksOnce) {
    // No conversion folder is set here: every fetch fails, the controls get no file.
    HtmlSolidRecord picture;
    picture.words[sw::kPictureSource] = T(u"a.gif");
    HtmlSolidRecord second = picture;
    HtmlSolidRecord java;
    java.words[sw::kAppletCode] = T(u"Clock.class");
    java.words[sw::kAppletParams] = T(u"<PARAM NAME=a VALUE=1>");
    ASSERT_EQ(Build(html_kind::kPicture, picture), 1);
    ASSERT_EQ(Build(html_kind::kPicture, second), 1);
    ASSERT_EQ(Build(html_kind::kApplet, java), 1);
    // The applet accounts for the other entry.
    EXPECT_EQ(links.Count(), 2);  // two pictures of one URL share an entry
    EXPECT_EQ(links.GetUseCount(0), 2);

    EXPECT_EQ(ResolveHtmlObjects(session), 1);
    ASSERT_EQ(site.inquiries.size(), 1u);
    EXPECT_EQ(site.inquiries[0], (std::pair<uint32_t, int32_t>{kHtmlDownloadFailedInquiry, 1}));
    for (const auto& [frame, made] : site.frames) {
        // No file means no picture header to measure, so the frames take the control's natural
        // extent of 300 x 300.
        EXPECT_EQ(made.size, (plat::gfx::Size{300, 300})) << frame;
        const auto& state = State(frame);
        if (made.progId == plat::objects::kPictureControlProgId) {
            EXPECT_EQ(state.option, 0);
            EXPECT_EQ(state.fileName, u"");
            EXPECT_EQ(state.width, 300);
            EXPECT_EQ(made.updates, 1);
        } else {
            ASSERT_EQ(state.records.size(), 1u);  // method 8 got the applet's record
            EXPECT_EQ(state.records[0].first, 8);
            // The whole word array is handed over, not only the words the applet filled in.
            EXPECT_EQ(state.records[0].second.size(), sizeof(HtmlSolidRecord::words));
            ASSERT_NE(state.Property(2), nullptr);
            EXPECT_EQ(state.Property(2)->text, u"<PARAM NAME=a VALUE=1>");
        }
    }
}

// Runs the object step over real files, once for each setting of the download method. Method 1
// leaves the files alone and the host unasked. Method 2 and a missing value both fetch what exists
// and ask about what does not.
TEST_F(HtmlObjectBuilderTest, DownloadMethodOneFetchesNothingAndAsksNothingTwoActsAsZero) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "html_object_step_test";
    // Leftovers of an interrupted run are removed first, since the test counts the files in the
    // conversion folder.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "web");
    std::filesystem::create_directories(root / "cnvt");
    {
        // The inner block closes the stream, so the file is complete on disk before the step reads
        // it.
        std::ofstream out(root / "web" / "a.gif", std::ios::binary);
        // A GIF header: the signature followed by width and height, low byte first. 96, 0 and 48,
        // 0 give 96 x 48 pixels.
        const char gif[] = {'G', 'I', 'F', '8', '9', 'a', 96, 0, 48, 0, 0, 0, 0};
        out.write(gif, sizeof gif);
    }
    // Drive Q stands for the temporary folder, so Q:\cnvt and the base URL on Q| both lead below
    // it.
    ASSERT_TRUE(plat::ProcessPathMapper().MapDrive(u'Q', root.string()));
    SetOption(kHtmlConvertFolderValue, plat::RegistryValue::String(u"Q:\\cnvt"));
    session.baseUrl = u"file:///Q|/web/index.htm";
    struct Case {
        std::optional<uint32_t> method;
        bool fetched;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{std::nullopt, true}}) {
        // Frees the link cells of the round before and empties the list. Otherwise the step would
        // also meet links whose frames are erased on the next line.
        TearDown();
        site.frames.clear();
        site.inquiries.clear();
        std::filesystem::remove_all(root / "cnvt");
        std::filesystem::create_directories(root / "cnvt");
        // The third round deletes the value that the second one wrote, so it really tests a
        // missing setting.
        if (c.method) SetOption(kHtmlDownloadMethodValue, plat::RegistryValue::Dword(*c.method));
        else static_cast<void>(registry.DeleteValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlDownloadMethodValue));
        HtmlSolidRecord found;
        found.words[sw::kPictureSource] = T(u"a.gif");
        HtmlSolidRecord missing;
        missing.words[sw::kPictureSource] = T(u"gone.gif");
        ASSERT_EQ(Build(html_kind::kPicture, found), 1);
        ASSERT_EQ(Build(html_kind::kPicture, missing), 1);
        ASSERT_EQ(ResolveHtmlObjects(session), 1);

        // Counts the files in the conversion folder. The missing picture leaves none behind, so a
        // fetching round ends with one.
        const auto fetched = std::distance(std::filesystem::directory_iterator(root / "cnvt"), {});
        EXPECT_EQ(fetched, c.fetched ? 1 : 0);
        EXPECT_EQ(site.inquiries.size(), c.fetched ? 1u : 0u);  // the missing file is asked about once
        // The existing picture was built first and has the lower frame number. The first entry is
        // used instead of number 1, because the site goes on counting after its frames are
        // cleared.
        const auto& first = site.frames.begin()->second;
        const auto& state = State(site.frames.begin()->first);
        EXPECT_EQ(state.fileName.empty(), !c.fetched);
        // The fetched picture's header gives its size: 96 x 48 pixels.
        EXPECT_EQ(first.size, (c.fetched ? plat::gfx::Size{2540, 1270} : plat::gfx::Size{300, 300}));
    }
    // The drive mapping belongs to the whole process and would outlast the fixture, so the test
    // takes it back itself.
    plat::ProcessPathMapper().UnmapDrive(u'Q');
    std::filesystem::remove_all(root);
}

// The clickable map travels as a handle in the solid's map tag, and the object step turns it into
// the frame's map record. The words are packed by hand because Build() has no argument for the
// tag.
TEST_F(HtmlObjectBuilderTest, AMappedPictureGetsItsMap) {
    auto datum = std::make_unique<plat::html::HtmlMapDatum>();
    datum->name = u"nav";
    plat::html::HtmlMapAreaEntry area;
    area.number = 1;
    area.shape = 1;
    datum->entries.push_back(area);
    datum->texts.push_back({u"0,0,10,10", u"a.htm", u""});
    datum->Link();
    const uint32_t handle = plat::html::TheHtmlTagData().Add(std::move(datum));
    ASSERT_NE(handle, 0u);
    HtmlSolidRecord record;
    record.words[sw::kPictureSource] = T(u"map.gif");
    HtmlSolidObject solid;
    solid.record = &record;
    solid.mapTag = handle;
    std::array<HtmlObjectWord, kMaxHtmlObjectWords> words{};
    ASSERT_TRUE(solid.Pack(html_kind::kMappedPicture, words));
    ASSERT_EQ(BuildHtmlObject(session, html_kind::kMappedPicture, words, 1), 1);
    EXPECT_TRUE(site.frames.begin()->second.map.empty());  // set up by the object step
    ASSERT_EQ(ResolveHtmlObjects(session), 1);
    const auto& made = site.frames.begin()->second;
    EXPECT_EQ(made.progId, plat::objects::kPictureControlProgId);
    EXPECT_FALSE(made.map.empty());
    // The handle is still valid after the step, so releasing it is left to whoever added the map.
    EXPECT_TRUE(plat::html::TheHtmlTagData().Release(handle));
}

// A session without a link list has nothing to fetch. The step reports success and must not follow
// the null pointer.
TEST_F(HtmlObjectBuilderTest, ObjectStepWithoutAListDoesNothing) {
    session.links = nullptr;
    EXPECT_EQ(ResolveHtmlObjects(session), 1);
    EXPECT_TRUE(site.inquiries.empty());
}

}  // namespace
}  // namespace vlk
