#pragma once
// Ruby over every occurrence of a string: from the caret on, through the text that holds it,
// each hit of the string (found literally, without the fuzzy rules) gets the ruby, or loses the
// ruby it has. All the changes of one call are one undo step.

#include <cstdint>
#include <string_view>

namespace vlk {

class CEditPublic;
class CSearchOperation;

class CRubyScanner {
public:
    // What each hit gets.
    enum Command : int32_t {
        kReplaceRuby = 1,  // the ruby it has goes, the new one is set
        kAddRuby = 2,      // the new ruby, where the hit has none yet
        // any other value: the ruby around or inside the hit goes, nothing is set
    };

    CRubyScanner(CEditPublic& root, CSearchOperation& search);

    // The number of hits that got the ruby (with kReplaceRuby and kAddRuby) or lost one (any
    // other command). A hit the ruby may not cover (across a field's edge, over a break, a
    // base too long, close-set characters beside others) is passed over. Stops at the first
    // search failure. A reading longer than a ruby shows (64 units) changes nothing: 0.
    int32_t SetAll(int32_t command, std::u16string_view searchText, std::u16string_view ruby, bool evenly,
                   int32_t position);

private:
    CEditPublic& root_;
    CSearchOperation& search_;
};

}  // namespace vlk
