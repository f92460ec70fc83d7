// The hyperlink library stand-in: a browse context's places, moves forward and back (through
// the target opener between documents), the command-line option split, the entered addresses
// and their two-call reads, and the bounds of every list.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/modules/hyperlink_library.h"
#include "platform/modules/module_table.h"

namespace plat {
namespace {

// Contexts and entered addresses live in the library and not in the fixture, so it is reset both
// before and after each test. The constructor uses EXPECT because the fatal ASSERT forms need a
// function that returns void.
class HyperlinkLibraryTest : public ::testing::Test {
protected:
    HyperlinkLibraryTest() {
        ResetHyperlinkLibrary();
        EXPECT_TRUE(EnsureHyperlinkLibraryRegistered(TheModuleTable()));
        handle_ = TheModuleTable().Load(kHyperlinkLibraryName);
    }
    ~HyperlinkLibraryTest() override {
        static_cast<void>(TheModuleTable().Free(handle_));
        ResetHyperlinkLibrary();
    }

    // The fallback is -99 and not -1, because -1 is a real answer of VLHL_GetCurrentPos. The
    // argument list lives until the end of the call, so a span over it is enough.
    ModuleWord Call(std::string_view name, std::initializer_list<ModuleWord> arguments) {
        const ModuleEntry* entry = TheModuleTable().GetEntry(handle_, name);
        EXPECT_NE(entry, nullptr) << name;
        return entry ? entry->Call(std::span<const ModuleWord>(arguments.begin(), arguments.size())).value_or(-99) : -99;
    }
    // A template, so that const strings and writable out-parameters can both be passed as words.
    template <typename T>
    static ModuleWord Word(T* pointer) {
        return reinterpret_cast<ModuleWord>(pointer);
    }
    // With no number between the prefix and the quoted name, the split makes a new context and
    // returns its number. The document name is not visited by this, so the new list is still
    // empty.
    ModuleWord NewContext(const char* option = "/HLINK/\"a.qkd\"") {
        const char* rest = nullptr;
        return Call("VLHL_SplitOption", {Word(option), Word(&rest)});
    }
    // Records a place as a document would when it is shown. The entry must answer 1 even when it
    // only updates the current place.
    void Visit(ModuleWord context, const char* path, const char* mark = "", const char* title = "t") {
        int32_t position = -1;
        EXPECT_EQ(Call("VLHL_OnNavigate", {0, context, 0, Word(path), Word(mark), Word(title), Word(&position)}), 1);
    }
    std::string PathAt(ModuleWord context, ModuleWord position) {
        const char* path = nullptr;
        const char* mark = nullptr;
        const char* title = nullptr;
        if (Call("VLHL_GetData", {context, position, Word(&path), Word(&mark), Word(&title)}) == 0) return "<none>";
        return std::string(path) + (*mark ? std::string("#") + mark : "");
    }

    ModuleTable::Handle handle_ = nullptr;
};

TEST_F(HyperlinkLibraryTest, PlacesMoveWithinTheShownDocumentAndANewPlaceDropsTheOnesAhead) {
    const ModuleWord context = NewContext();
    ASSERT_NE(context, 0);
    EXPECT_EQ(Call("VLHL_GetNavigateListNo", {context}), context);
    // -1 means that the list has no place yet, as positions count from 0.
    EXPECT_EQ(Call("VLHL_GetCurrentPos", {context}), -1);
    Visit(context, "a.qkd");
    Visit(context, "a.qkd", "m1");
    Visit(context, "a.qkd", "m2");
    Visit(context, "a.qkd", "m2", "new title");  // the current place again: only its title
    int32_t count = 0;
    EXPECT_EQ(Call("VLHL_GetDataNum", {context, Word(&count)}), 1);
    EXPECT_EQ(count, 3);
    // Steps back from position 2 to 1. Both places are in a.qkd, so the move succeeds although no
    // opener is set.
    EXPECT_EQ(Call("VLHL_NavigateToStringReference", {0, 0, 0, 0x80000004, context}), 1);
    EXPECT_EQ(Call("VLHL_GetCurrentPos", {context}), 1);
    // The current place is a.qkd#m1, and the null mark and title still match: only the path is
    // compared.
    EXPECT_EQ(Call("VLHL_IsCurrent", {context, Word("a.qkd"), 0, 0}), 1);
    EXPECT_EQ(Call("VLHL_IsCurrent", {context, Word("b.qkd"), 0, 0}), 0);
    // Going to a new place from position 1 drops a.qkd#m2 at position 2 and puts b.qkd there, so
    // the count stays at 3.
    Visit(context, "b.qkd");
    EXPECT_EQ(Call("VLHL_GetDataNum", {context, Word(&count)}), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(PathAt(context, 1), "a.qkd#m1");
    EXPECT_EQ(PathAt(context, 2), "b.qkd");
    EXPECT_EQ(PathAt(context, 3), "<none>");
    // Nothing lies ahead of the last place, nor behind the first.
    EXPECT_EQ(Call("VLHL_NavigateToStringReference", {0, 0, 0, 0x80000008, context}), 0);
    // A refused move leaves the position as it was.
    EXPECT_EQ(Call("VLHL_GetCurrentPos", {context}), 2);
}

TEST_F(HyperlinkLibraryTest, AMoveBetweenDocumentsNeedsTheOpenerAndStaysPutWhenItFails) {
    const ModuleWord context = NewContext();
    Visit(context, "a.qkd");
    Visit(context, "b.qkd", "m");
    EXPECT_EQ(Call("VLHL_NavigateToStringReference", {0, 0, 0, 4, context}), 0);  // no opener
    std::vector<std::string> opened;
    bool succeed = false;
    // Captures by reference, so the answer can be switched through succeed without setting the
    // opener again, and failed attempts are recorded too.
    SetHyperlinkTargetOpener([&](uint32_t, std::string_view path, std::string_view mark) {
        opened.push_back(std::string(path) + "#" + std::string(mark));
        return succeed;
    });
    EXPECT_EQ(Call("VLHL_NavigateToStringReference", {0, 0, 0, 4, context}), 0);
    // The position changes only after the opener succeeds; otherwise the list would point at a
    // document that is not shown.
    EXPECT_EQ(Call("VLHL_GetCurrentPos", {context}), 1);
    succeed = true;
    EXPECT_EQ(Call("VLHL_NavigateToStringReference", {0, 0, 0, 4, context}), 1);
    EXPECT_EQ(Call("VLHL_GetCurrentPos", {context}), 0);
    EXPECT_EQ(Call("VLHL_NavigateToPosition", {0x80000001, 0, context}), 1);
    // Three calls reached the opener: the failed move to a.qkd, the same move repeated with
    // success, and the move to b.qkd at its mark. The attempt without an opener left no trace.
    EXPECT_EQ(opened, (std::vector<std::string>{"a.qkd#", "a.qkd#", "b.qkd#m"}));
    // An opener that drops the context leaves no list to move in.
    SetHyperlinkTargetOpener([&](uint32_t dropped, std::string_view, std::string_view) {
        return Call("VLHL_DeleteBrowseContext", {static_cast<ModuleWord>(dropped)}) == 1;
    });
    EXPECT_EQ(Call("VLHL_NavigateToStringReference", {0, 0, 0, 4, context}), 0);
    EXPECT_EQ(Call("VLHL_IsBrowseContext", {context}), 0);
}

TEST_F(HyperlinkLibraryTest, TheOptionNamesAKnownContextOrMakesANewOne) {
    const char* rest = nullptr;
    // Number 0 names no context, so a new one is made. The rest is the text between the quotes,
    // with the space kept and the mark still attached.
    const ModuleWord first = Call("VLHL_SplitOption", {Word("/HLINK/0/\"c:\\a b.qkd#top\""), Word(&rest)});
    ASSERT_NE(first, 0);
    EXPECT_STREQ(rest, "c:\\a b.qkd#top");
    const std::string again = "/HLINK/" + std::to_string(first) + "/\"x.qkd\"";
    EXPECT_EQ(Call("VLHL_SplitOption", {Word(again.c_str()), Word(&rest)}), first);
    // Twenty nines do not fit in 64 bits, and such a number must not wrap round to a known
    // context.
    EXPECT_NE(Call("VLHL_SplitOption", {Word("/HLINK/99999999999999999999/\"x\""), Word(&rest)}), first);
    // Refused in turn: an empty option, nothing after the prefix, a quote that is never closed, a
    // name without quotes and a different prefix.
    for (const char* bad : {"", "/HLINK/", "/HLINK/\"", "/HLINK/7/x", "/OTHER/\"x\""}) {
        EXPECT_EQ(Call("VLHL_SplitOption", {Word(bad), Word(&rest)}), 0) << bad;
    }
    EXPECT_EQ(Call("VLHL_SplitOption", {Word("/HLINK/\"x\""), 0}), 0);
}

TEST_F(HyperlinkLibraryTest, AddressesAreReadByTheTwoCallRuleAndCompletedNewestFirst) {
    EXPECT_EQ(Call("VLHL_RegistInputURL", {Word("http://a.example/one")}), 1);
    EXPECT_EQ(Call("VLHL_RegistInputURL", {Word("http://a.example/two")}), 1);
    EXPECT_EQ(Call("VLHL_RegistInputURL", {0}), 0);
    EXPECT_EQ(Call("VLHL_GetInputURLNum", {}), 2);
    int32_t size = 0;
    // A null buffer asks only for the size: 20 characters and the closing null make 21. Index 0 is
    // the address entered last.
    EXPECT_EQ(Call("VLHL_GetInputURL", {0, 0, Word(&size)}), 1);
    EXPECT_EQ(size, 21);
    std::string buffer(static_cast<size_t>(size), 'x');
    int32_t small = 5;
    EXPECT_EQ(Call("VLHL_GetInputURL", {0, Word(buffer.data()), Word(&small)}), 0);  // too small: untouched
    EXPECT_EQ(Call("VLHL_GetInputURL", {0, Word(buffer.data()), Word(&size)}), 1);
    EXPECT_STREQ(buffer.c_str(), "http://a.example/two");
    // Two addresses are held, so index 2 is one past the end.
    EXPECT_EQ(Call("VLHL_GetInputURL", {2, 0, Word(&size)}), 0);
    // Completion matches by the start of the address, and the null buffer again asks only for a
    // size.
    EXPECT_EQ(Call("VLHL_AssistInputURL", {Word("http://a"), 0, Word(&size)}), 1);
    EXPECT_EQ(Call("VLHL_AssistInputURL", {Word("ftp:"), 0, Word(&size)}), 0);
    // The 80 addresses all differ, so they push the count to its limit, where it stays.
    for (int i = 0; i < 80; ++i) {
        const std::string address = "u" + std::to_string(i);
        static_cast<void>(Call("VLHL_RegistInputURL", {Word(address.c_str())}));
    }
    EXPECT_EQ(Call("VLHL_GetInputURLNum", {}), static_cast<ModuleWord>(kHyperlinkInputUrls));
}

TEST_F(HyperlinkLibraryTest, ListsAreBoundedAndUnknownListsAnswerNothing) {
    const ModuleWord context = NewContext();
    // The paths differ, so each visit adds a place. The 20 visits over the limit push out the
    // oldest, p0 to p19, and position 0 becomes p20.
    for (size_t i = 0; i < kHyperlinkPlacesPerList + 20; ++i) Visit(context, ("p" + std::to_string(i)).c_str());
    int32_t count = 0;
    EXPECT_EQ(Call("VLHL_GetDataNum", {context, Word(&count)}), 1);
    EXPECT_EQ(count, static_cast<int32_t>(kHyperlinkPlacesPerList));
    EXPECT_EQ(PathAt(context, 0), "p20");
    const uint8_t block[kHyperlinkOptionBytes] = {1, 2, 3};
    uint8_t read[kHyperlinkOptionBytes] = {};
    // Nothing has been stored for this context yet, so there is nothing to read.
    EXPECT_EQ(Call("VLHL_GetOptionData", {context, 0, Word(read), 32}), 0);
    EXPECT_EQ(Call("VLHL_SetOptionData", {context, 0, Word(block)}), 1);
    EXPECT_EQ(Call("VLHL_GetOptionData", {context, 0, Word(read), 2}), 1);
    EXPECT_EQ(read[1], 2);
    EXPECT_EQ(read[2], 0);  // only the size asked for
    // Only one context was made, so the number after it is unknown too. The position entry answers
    // -1 for these, since 0 would be a valid position.
    for (const ModuleWord unknown : {ModuleWord{0}, ModuleWord{-1}, context + 1}) {
        EXPECT_EQ(Call("VLHL_GetNavigateListNo", {unknown}), 0);
        EXPECT_EQ(Call("VLHL_GetCurrentPos", {unknown}), -1);
        EXPECT_EQ(Call("VLHL_GetDataNum", {unknown, Word(&count)}), 0);
        EXPECT_EQ(Call("VLHL_SetOptionData", {unknown, 0, Word(block)}), 0);
        EXPECT_EQ(Call("VLHL_IsCurrent", {unknown, 0, 0, 0}), 0);
        EXPECT_EQ(Call("VLHL_DeleteBrowseContext", {unknown}), 0);
    }
    EXPECT_EQ(Call("VLHL_GetData", {context, -1, 0, 0, 0}), 0);
    EXPECT_EQ(Call("VLHL_GetDataNum", {context, 0}), 0);
}

}  // namespace
}  // namespace plat
