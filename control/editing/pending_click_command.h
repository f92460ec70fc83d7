#pragma once
// The small command a click leaves to run once it completes: kind 0x22 acts at the caret, kind
// 0x48 on the box that two words of a layout key name. What each does is the editing
// controller's; the command carries what it needs until then.

#include <cstdint>
#include <memory>

namespace vlk {

class CEditCaret;
class CVireonControl;
class IEditControllerSite;

class CPendingClickCommand {
public:
    static constexpr int32_t kAtCaret = 0x22;
    static constexpr int32_t kOnBox = 0x48;

    // The command that acts at the caret, and the one over the box of two key words.
    static std::unique_ptr<CPendingClickCommand> ForCaret(CVireonControl& control, CEditCaret& caret);
    static std::unique_ptr<CPendingClickCommand> ForBox(CVireonControl& control, int32_t word1, int32_t word2);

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
};

}  // namespace vlk
