#pragma once
// The small command a click leaves to run once it completes: kind 0x22 acts at the caret, kind
// 0x48 follows a link, of the box that two words of a layout key name or of a field with its
// target and anchor. What each does is the editing controller's; the command carries what it
// needs until then.

#include <cstdint>
#include <memory>
#include <string>

namespace vlk {

class CEditCaret;
class CVireonControl;
class IEditControllerSite;

class CPendingClickCommand {
public:
    static constexpr int32_t kAtCaret = 0x22;
    static constexpr int32_t kOnBox = 0x48;

    // The command that acts at the caret, the one over the box of two key words, and a field's
    // link (null when memory runs out).
    static std::unique_ptr<CPendingClickCommand> ForCaret(CVireonControl& control, CEditCaret& caret);
    static std::unique_ptr<CPendingClickCommand> ForBox(CVireonControl& control, int32_t word1, int32_t word2);
    static std::unique_ptr<CPendingClickCommand> ForLink(CVireonControl& control, std::u16string target,
                                                         std::u16string anchor);

    int32_t Kind() const { return kind_; }
    int32_t Word1() const { return word1_; }
    int32_t Word2() const { return word2_; }
    // Hands the command to the controller; the controller's result.
    [[nodiscard]] int32_t Run(IEditControllerSite& controller);

private:
    CPendingClickCommand(int32_t kind, CVireonControl& control, CEditCaret* caret, int32_t word1, int32_t word2)
        : kind_(kind), control_(control), caret_(caret), word1_(word1), word2_(word2) {}

    int32_t kind_;
    CVireonControl& control_;
    CEditCaret* caret_;
    int32_t word1_;
    int32_t word2_;
    // A field's link: its target (never empty) and anchor.
    std::u16string target_;
    std::u16string anchor_;
};

}  // namespace vlk
