/*
 * Decides whether a 32-bit message code is answered with a fixed pair, shown even during a macro,
 * or handled normally. Both public functions run the same search over one constant table of
 * inclusive ranges, so a code's kind and its answer come from the same row. A code outside the
 * table is kNormal and has no answer.
 */
#include "library/messages/fixed_answer_codes.h"

namespace klib {
namespace {

struct FixedCodeRange {
    uint32_t first;
    uint32_t last;
    FixedCodeKind kind;
    FixedAnswer answer;
};

// The group goes in the high 16 bits and the number in the low 16: FixedCode(0x0101, 0x138A) is
// 0x0101138A. A number above 0xFFFF would change the group.
constexpr uint32_t FixedCode(uint32_t group, uint32_t number) { return group << 16 | number; }

constexpr FixedAnswer kNoFixedAnswer{0, 0};
constexpr FixedAnswer kCancelAnswer{4, 5};
constexpr FixedAnswer kFirstButtonAnswer{1, 0};
constexpr FixedAnswer kGoOnAnswer{5, 0};

// Rows are grouped by treatment, not sorted by code (0x13CE follows 0x1420), so the lookup has to
// scan. The ranges do not overlap; if two ever did, the earlier row would win.
constexpr FixedCodeRange kFixedCodes[] = {
    {FixedCode(0x0101, 0x138A), FixedCode(0x0101, 0x138E), FixedCodeKind::kAnswered, kCancelAnswer},
    {FixedCode(0x0101, 0x13EC), FixedCode(0x0101, 0x13EE), FixedCodeKind::kAnswered, kCancelAnswer},
    {FixedCode(0x0101, 0x141E), FixedCode(0x0101, 0x141E), FixedCodeKind::kAnswered, kCancelAnswer},
    {FixedCode(0x0101, 0x1420), FixedCode(0x0101, 0x1420), FixedCodeKind::kAnswered, kCancelAnswer},
    {FixedCode(0x0101, 0x13CE), FixedCode(0x0101, 0x13CE), FixedCodeKind::kAnswered, kFirstButtonAnswer},
    {FixedCode(0x0101, 0x141F), FixedCode(0x0101, 0x141F), FixedCodeKind::kAnswered, kFirstButtonAnswer},
    {FixedCode(0x0101, 0x1400), FixedCode(0x0101, 0x1400), FixedCodeKind::kAnswered, kGoOnAnswer},
    {FixedCode(0x0101, 0x0A31), FixedCode(0x0101, 0x0A31), FixedCodeKind::kAlwaysShown, kNoFixedAnswer},
    {FixedCode(0x0103, 0x064A), FixedCode(0x0103, 0x064A), FixedCodeKind::kAlwaysShown, kNoFixedAnswer},
    {FixedCode(0x0103, 0x0673), FixedCode(0x0103, 0x0673), FixedCodeKind::kAlwaysShown, kNoFixedAnswer},
    {FixedCode(0x0103, 0x0851), FixedCode(0x0103, 0x0851), FixedCodeKind::kAlwaysShown, kNoFixedAnswer},
    {FixedCode(0x0103, 0x0859), FixedCode(0x0103, 0x0859), FixedCodeKind::kAlwaysShown, kNoFixedAnswer},
    {FixedCode(0x0103, 0x1BEF), FixedCode(0x0103, 0x1BEF), FixedCodeKind::kAlwaysShown, kNoFixedAnswer},
    {FixedCode(0x0103, 0x1C25), FixedCode(0x0103, 0x1C27), FixedCodeKind::kAlwaysShown, kNoFixedAnswer},
    {FixedCode(0x0103, 0x1C2B), FixedCode(0x0103, 0x1C2C), FixedCodeKind::kAlwaysShown, kNoFixedAnswer},
    {FixedCode(0x0105, 0x2794), FixedCode(0x0105, 0x2794), FixedCodeKind::kAlwaysShown, kNoFixedAnswer},
};

const FixedCodeRange* FindFixedCode(uint32_t code) {
    for (const FixedCodeRange& range : kFixedCodes) {
        if (code >= range.first && code <= range.last) return &range;
    }
    return nullptr;
}

}  // namespace

FixedCodeKind ClassifyMessageCode(uint32_t code) {
    const FixedCodeRange* range = FindFixedCode(code);
    return range ? range->kind : FixedCodeKind::kNormal;
}

std::optional<FixedAnswer> FixedAnswerFor(uint32_t code) {
    const FixedCodeRange* range = FindFixedCode(code);
    // kAlwaysShown rows hold kNoFixedAnswer as filler. Without the kind test their {0, 0} would
    // reach the caller as a real answer.
    if (!range || range->kind != FixedCodeKind::kAnswered) return std::nullopt;
    return range->answer;
}

}  // namespace klib
