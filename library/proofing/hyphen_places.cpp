/*
 * Builds the list of candidate break places from two late-bound sources: segment lengths from the
 * hyphenation object and places already stored on the word. Both are read completely before the
 * merge, which works on plain vectors and calls no host object. The word must be in the shared
 * hyphenation state beforehand, because the merge uses it to drop places behind a hyphen.
 */
#include "library/proofing/hyphen_places.h"

#include <algorithm>

#include "common/macro_value.h"
#include "library/commands/error_messages.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/proofing/hyphenation_state.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

// A word has far fewer segments; the bound keeps an engine that never answers 0 from looping.
constexpr int32_t kMaxSegments = 256;

// A place counts the UTF-16 units before the break, so place 5 in "well-known" tests word[4], the
// hyphen, and gives true. Place 0 and places past the end give false instead of indexing outside
// the word.
bool FollowsHyphen(std::u16string_view word, int32_t place) {
    return place >= 1 && static_cast<size_t>(place) <= word.size() && word[static_cast<size_t>(place) - 1] == u'-';
}

std::vector<int32_t> ReadSegments(kelto::CDispatchPart& hyphenation) {
    std::vector<int32_t> segments;
    for (int32_t k = 0; k < kMaxSegments; ++k) {
        kelto::CMacroValue length;
        RequireMember(GetPropertyByName(hyphenation, u"HyphenInfo", length, kelto::CMacroArgSpec().SetLong(k)));
        const int32_t d = kelto::Dereferenced(length).ToLong();
        if (d == 0) break;
        segments.push_back(d);
    }
    return segments;
}

// Items count from 1 here, while the segments above count from 0.
std::vector<int32_t> ReadStored(kelto::CDispatchPart& hyphenations) {
    std::vector<int32_t> stored;
    const int32_t count = ReadLongMember(hyphenations, u"Count");
    for (int32_t i = 1; i <= std::min(count, kMaxSegments); ++i) {
        kelto::CMacroValue place;
        RequireMember(CallMethodByName(hyphenations, u"Item", &place, kelto::CMacroArgSpec().SetLong(i)));
        stored.push_back(kelto::Dereferenced(place).ToLong());
    }
    return stored;
}

}  // namespace

// With segments {3, 2, 4}, stored {2, 5} and no hyphen in the word, the result is 2, 3, 5, 9. The
// 5 is both a segment end and a stored place, so both lists advance.
std::vector<int32_t> MergeHyphenPlaces(const std::vector<int32_t>& segments, const std::vector<int32_t>& stored,
                                       std::u16string_view word) {
    std::vector<int32_t> out;
    size_t i = 0;
    size_t k = 0;
    int32_t end = 0;
    // Each round takes one stored place or one segment, so the rounds end.
    while (out.size() < static_cast<size_t>(kHyphenArraySize)) {
        const int32_t d = k < segments.size() ? segments[k] : 0;
        int32_t f = end + d;
        int32_t g = 0;
        if (i >= stored.size()) {
            if (d == 0) break;
            ++k;
            g = f;
        } else {
            g = stored[i];
            if (d == 0 || g < f) {
                ++i;
                // The segment is not taken yet, so its start must stay where it is for the next
                // round.
                f = end;
            } else {
                ++k;
                if (f == g) ++i;
                g = f;
            }
        }
        if (!FollowsHyphen(word, g)) out.push_back(g);
        end = f;
    }
    return out;
}

int32_t BuildHyphenArray(kelto::CDispatchPart& hyphenation, kelto::CDispatchPart& hyphenations) {
    int32_t count = 0;
    const bool done = RunReportingHostErrors([&] {
        const std::vector<int32_t> segments = ReadSegments(hyphenation);
        const std::vector<int32_t> stored = ReadStored(hyphenations);
        HyphenationState& state = Hyphenation();
        const std::vector<int32_t> places = MergeHyphenPlaces(segments, stored, state.word);
        // The copy checks no bound and relies on the merge stopping at kHyphenArraySize. Entries
        // behind the new count keep their old values, so hyphenCount decides how many are valid.
        std::copy(places.begin(), places.end(), state.places.begin());
        count = static_cast<int32_t>(places.size());
        state.hyphenCount = count;
    });
    if (!done) {
        ShowLastWindowError();
        return 0;
    }
    return count;
}

}  // namespace klib
