#pragma once
// A stand-in for the link-code library with entries 23 and 10 that answer "<" + their text + ">"
// and remember the bytes they were handed; for each test it replaces whatever module of that
// name is registered, and takes itself away afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "platform/modules/link_code_library.h"
#include "platform/modules/module_table.h"

namespace vlk::testing {

class LinkCodeStandIn {
public:
    // The text the last call was handed, and whether the entry answers null.
    static inline std::string lastText;
    static inline std::string lastEntry;
    static inline bool answerNull = false;

    LinkCodeStandIn() {
        static_cast<void>(plat::TheModuleTable().Unregister(plat::kLinkCodeLibraryName));
        EXPECT_TRUE(plat::TheModuleTable().Register({plat::kLinkCodeLibraryName, kEntries}));
        lastText.clear();
        lastEntry.clear();
        answerNull = false;
    }
    ~LinkCodeStandIn() { static_cast<void>(plat::TheModuleTable().Unregister(plat::kLinkCodeLibraryName)); }
    LinkCodeStandIn(const LinkCodeStandIn&) = delete;
    LinkCodeStandIn& operator=(const LinkCodeStandIn&) = delete;

    // Takes the library away: loading it by name then fails.
    void Remove() { static_cast<void>(plat::TheModuleTable().Unregister(plat::kLinkCodeLibraryName)); }

private:
    template <char Entry>
    static plat::ModuleWord Answer(std::span<const plat::ModuleWord> arguments) {
        lastEntry = Entry == 'a' ? "#23" : "#10";
        lastText = reinterpret_cast<const char*>(arguments[0]);
        if (answerNull) return 0;
        const std::string answer = "<" + lastText + ">";
        char* copy = static_cast<char*>(std::malloc(answer.size() + 1));
        std::memcpy(copy, answer.c_str(), answer.size() + 1);
        return reinterpret_cast<plat::ModuleWord>(copy);
    }
    static constexpr plat::ModuleEntry kEntries[] = {{"#23", 1, &Answer<'a'>}, {"#10", 1, &Answer<'b'>}};
};

}  // namespace vlk::testing
