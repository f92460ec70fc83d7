// The chart dialogs' samples: the colour sample copied from a source element's attributes, and
// the chart made a reduced copy for visual guidance, over scripted objects.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/chart/chart_visual_guidance.h"
#include "library/drawing/colour_sample.h"
#include "library/frame/typed_arg_frame.h"
#include "tests/library/chart/chart_host_fixture.h"
#include "tests/library/chart/transition_list_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;
using SamplePart = plat::ComPtr<kelto::CDispatchPart>;

// Passes the specs to the procedure as a call frame. The frame is built from pointers into specs,
// so the vector must not change once they are taken; being a parameter, it lives until the
// procedure has returned.
void RunSampleProcedure(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), std::vector<CMacroArgSpec> specs) {
    std::vector<const CMacroArgSpec*> list;
    for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
    TypedArgFrame frame(ArgSpecList(list.data(), list.size()));
    CMacroValue result;
    procedure(frame.Get(), result);
}

// Puts on objects whose label starts with `prefix`.
Lines PutsOn(const std::string& prefix) {
    Lines puts;
    for (const std::string& line : test::LoggedWith(prefix)) {
        // A put is logged with an equals sign and a call with parentheses, so ADD(10,100) is not
        // counted here and has to be checked through the log itself.
        if (line.find('=') != std::string::npos) puts.push_back(line);
    }
    return puts;
}

// Builds two trees of scripted parts with the same shape, the sample's labels starting with "s"
// and the source's without a prefix. No source label begins with "s", so PutsOn("s") gives exactly
// the writes to the sample.
class ColourSample : public ::testing::Test {
protected:
    void SetUp() override {
        sample_ = Attributes("s", nullptr);
        auto* list = new test::CTransitionListFixture;
        // Three transition colours in ascending position; the copy has to keep this order.
        for (const auto& [position, colour] : {std::pair{10, 100}, std::pair{50, 200}, std::pair{90, 300}}) {
            list->items.push_back(test::MakeScripted("colour" + std::to_string(position)));
            test::Scripted(*list->items.back()).behaviours[u"POSITION"] = test::Answer(position);
            test::Scripted(*list->items.back()).behaviours[u"COLOR"] = test::Answer(colour);
        }
        // A plain pointer for changing the items later. Ownership passes to the dispatch pointer
        // adopted on the next line, and the source's gradation, held in parts_, keeps the list
        // alive.
        colours_ = list;
        source_ = Attributes("", kelto::AdoptDispatch(list));
        // The source's weight is 1 and its interior type 3, so a sample showing 3 and 0 in line
        // mode cannot have got them by copying.
        Set("border", u"WEIGHT", 1);
        Set("border", u"LINESTYLE", 2);
        Set("border", u"COLOR", 255);
        Set("interior", u"INTERIORTYPE", 3);
        Set("pattern", u"PATTERNSTYLE", 4);
        Set("pattern", u"COLOR", 5);
        Set("pattern", u"BACKGROUNDCOLOR", 6);
        Set("pattern", u"TRANSPARENT", -1);
        Set("gradation", u"BORDERCOLOR", 7);
        Set("gradation", u"CENTERCOLOR", 8);
        Set("gradation", u"CENTERX", 9);
        Set("gradation", u"CENTERY", 10);
        Set("gradation", u"GRADATIONTYPE", 2);
        Set("gradation", u"SLANTANGLE", 45);
        // Clears the log after the setup so that the tests see the procedure's calls alone.
        test::ScriptLog().clear();
    }

    // An element with `Border` and `Interior` (its `Pattern`, its `Gradation` with
    // `TransitionColors`), the parts labelled prefix + "border" ...; the source's colours are
    // `transitions`, the sample's a scripted collection.
    SamplePart Attributes(const std::string& prefix, SamplePart transitions) {
        const SamplePart element = Part(prefix + "element");
        const SamplePart interior = Part(prefix + "interior");
        const SamplePart gradation = Part(prefix + "gradation");
        test::Scripted(*element).behaviours[u"BORDER"] = test::AnswerObject(Part(prefix + "border"));
        test::Scripted(*element).behaviours[u"INTERIOR"] = test::AnswerObject(interior);
        test::Scripted(*interior).behaviours[u"PATTERN"] = test::AnswerObject(Part(prefix + "pattern"));
        test::Scripted(*interior).behaviours[u"GRADATION"] = test::AnswerObject(gradation);
        test::Scripted(*gradation).behaviours[u"TRANSITIONCOLORS"] =
            test::AnswerObject(transitions ? transitions : Part(prefix + "transitions"));
        return element;
    }
    // Creates a part at first use and returns the same one afterwards, so Set changes the very
    // object that the trees built by Attributes answer with.
    SamplePart Part(const std::string& label) {
        SamplePart& part = parts_[label];
        if (!part) part = test::MakeScripted(label);
        return part;
    }
    void Set(const std::string& label, const char16_t* member, int32_t value) {
        test::Scripted(*Part(label)).behaviours[member] = test::Answer(value);
    }
    void Run(int32_t mode) {
        RunSampleProcedure(CreateColourSampleProcedure, {CMacroArgSpec().SetObject(sample_.Get()),
                                                         CMacroArgSpec().SetObject(source_.Get()),
                                                         CMacroArgSpec().SetLong(mode)});
    }

    test::ChartHost host_;
    std::map<std::string, SamplePart> parts_;
    test::CTransitionListFixture* colours_ = nullptr;
    SamplePart sample_;
    SamplePart source_;
};

// Modes 0 and 3 behave like mode 1: only mode 2 among those tested copies the fill. The weight is
// fixed at 3 whatever the source has, and the interior type becomes 0.
TEST_F(ColourSample, LineModeCopiesTheBorderAtWeightThreeAndClearsTheFill) {
    for (const int32_t mode : {1, 0, 3}) {
        test::ScriptLog().clear();
        Run(mode);
        EXPECT_EQ(PutsOn("s"), (Lines{"sborder.WEIGHT=3", "sborder.LINESTYLE=2", "sborder.COLOR=255",
                                      "sinterior.INTERIORTYPE=0"}))
            << mode;
        // The log shows values as text, so the stored weight is also compared as a number.
        EXPECT_EQ(test::Scripted(*Part("sborder")).properties.at(u"WEIGHT")->ToDouble(), 3.0);
    }
}

// The border is written as in line mode, followed by the fill. The source's TRANSPARENT of -1
// arrives as 1, the other values unchanged.
TEST_F(ColourSample, FillModeCopiesPatternGradationAndEachTransitionColourInOrder) {
    Run(2);
    EXPECT_EQ(PutsOn("s"), (Lines{"sborder.WEIGHT=3", "sborder.LINESTYLE=2", "sborder.COLOR=255",
                                  "sinterior.INTERIORTYPE=3", "spattern.PATTERNSTYLE=4", "spattern.COLOR=5",
                                  "spattern.BACKGROUNDCOLOR=6", "spattern.TRANSPARENT=1", "sgradation.BORDERCOLOR=7",
                                  "sgradation.CENTERCOLOR=8", "sgradation.CENTERX=9", "sgradation.CENTERY=10",
                                  "sgradation.GRADATIONTYPE=2", "sgradation.SLANTANGLE=45"}));
    // The sample's colours are added through calls with position and colour, one for each source
    // item and in the source's order.
    EXPECT_EQ(test::LoggedWith("stransitions."),
              (Lines{"stransitions.ADD(10,100)", "stransitions.ADD(50,200)", "stransitions.ADD(90,300)"}));
    // The source is only read, so none of its parts may show a put.
    for (const char* source : {"border", "interior", "pattern", "gradation"}) EXPECT_TRUE(PutsOn(source).empty()) << source;
}

TEST_F(ColourSample, AnErrorWhileEnumeratingKeepsTheColoursAddedAndEndsNormally) {
    // The second of three colours fails when its position is read. The first has been added by
    // then and stays, the third is never reached, and the error does not leave the procedure.
    test::Scripted(*colours_->items[1]).behaviours[u"POSITION"] = test::RaiseNamed(u"Position", 1004);
    EXPECT_NO_THROW(Run(2));
    EXPECT_EQ(test::LoggedWith("stransitions."), (Lines{"stransitions.ADD(10,100)"}));
}

TEST_F(ColourSample, AStyleOutsideSixteenBitsIsRefusedBeforeTheSampleChanges) {
    // 70000 is above 65535, so it does not fit in sixteen bits, signed or unsigned.
    Set("border", u"LINESTYLE", 70000);
    EXPECT_THROW(Run(1), kelto::CMacroException);
    // The weight is written before the line style is converted, so it is the one put that remains;
    // the style, the colour and the interior type are not written after the error.
    EXPECT_EQ(PutsOn("s"), (Lines{"sborder.WEIGHT=3"}));
}

// The sample first takes over the source's content and is then adjusted, an order that matters
// because the zoom and display settings belong to the sample alone.
TEST(VisualGuidance, TheSampleReadsTheSourceAndIsReducedAndStill) {
    test::ChartHost host;
    const SamplePart source = test::MakeScripted("source");
    const SamplePart sample = test::MakeScripted("sample");
    RunSampleProcedure(SetForVisualGuidanceProcedure,
                       {CMacroArgSpec().SetObject(source.Get()), CMacroArgSpec().SetObject(sample.Get())});
    EXPECT_EQ(test::ScriptLog(), (Lines{"sample.READFROM(source)", "sample.ZOOM=1", "sample.INTERACTIVE=0",
                                        "sample.DISPLAYMODE=3"}));
    // The log rounds 0.7 to 1, so the true factor is visible only in the stored property. The
    // comparison is exact: a value that had passed through single precision would not equal 0.7.
    EXPECT_EQ(test::Scripted(*sample).properties.at(u"ZOOM")->ToDouble(), 0.7);
}

}  // namespace
}  // namespace klib
