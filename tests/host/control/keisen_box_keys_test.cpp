// Ruled lines drawn in a control made by ProgID: a box by the keys of the caret's ruled-line
// mode over lines that hold text, and regular forms through the document's ruled-line service.
// The lines are in the rows' grids, stay there through SaveAs and Load, and print into the PDF.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/tablerows/keisen_operator.h"
#include "control/textstore/text_document.h"
#include "control/core/shell/document_model_interface.h"
#include "host/control/host_object.h"
#include "host/objects/host_objects.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "platform/registry/registry.h"
#include "tests/support/temp_folder.h"

namespace khost {
namespace {

namespace fs = std::filesystem;

// The lines of one row: vertical lines (either half) and the half positions of its top and
// bottom lines.
struct RowLines {
    std::vector<int32_t> verticals, tops, bottoms;
    bool operator==(const RowLines&) const = default;
};
void PrintTo(const RowLines& lines, std::ostream* os) {
    for (const auto* list : {&lines.verticals, &lines.tops, &lines.bottoms}) {
        *os << "{";
        for (const int32_t x : *list) *os << x << " ";
        *os << "}";
    }
}

RowLines LinesOf(vlk::CVireonControl& control, int32_t row) {
    RowLines lines;
    vlk::CEditPublic* root = vlk::GetEditRoot(control);
    if (root == nullptr) return lines;
    vlk::CKeisenLineGrid grid(root);
    if (grid.BindAtCaret(nullptr, 0) == 0 || grid.SetRowWhole(row, true, false) == 0 || grid.Load() == 0) return lines;
    for (int32_t x = 0; x < grid.GetCount(); ++x) {
        if (grid.HasVertical(x, 3)) lines.verticals.push_back(x);
        if (grid.HasHorizontal(x, 1)) lines.tops.push_back(x);
        if (grid.HasHorizontal(x, 2)) lines.bottoms.push_back(x);
    }
    return lines;
}

// The number of pixel rows of the PDF's first page that hold a dark horizontal run of at least
// `length` pixels at 72 dpi: the ruled lines (text makes no run that long). -1 when the page
// cannot be rendered.
int32_t LongRuns(const fs::path& pdf, int32_t length) {
    const fs::path stem = pdf.parent_path() / (pdf.stem().string() + "-page");
    const std::string command = "pdftoppm -r 72 -gray -singlefile -f 1 -l 1 '" + pdf.string() + "' '" + stem.string() + "'";
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream in(stem.string() + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (magic != "P5" || width <= 0 || height <= 0 || maximum != 255) return -1;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    int32_t rows = 0;
    for (int y = 0; y < height; ++y) {
        int32_t run = 0, longest = 0;
        for (int x = 0; x < width; ++x) {
            run = pixels[static_cast<size_t>(y) * width + x] < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        rows += longest >= length ? 1 : 0;
    }
    return rows;
}

class KeisenBoxKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = plat::InstallRegistry(&registry_);
        RegisterHostObject(out_);
    }
    void TearDown() override { plat::InstallRegistry(previous_); }

    // Runs the script lines; false with the output when one fails.
    ::testing::AssertionResult Run(const std::u16string& lines) {
        const script::ParseResult parsed = script::ParseScript(lines);
        if (!parsed.errors.empty()) return ::testing::AssertionFailure() << "script does not parse";
        if (!RunScript(parsed.script, out_)) return ::testing::AssertionFailure() << out_.str();
        return ::testing::AssertionSuccess();
    }
    // The last control made, known to the scripts as `name`.
    vlk::CVireonControl& Name(const char16_t* name) {
        vlk::CVireonControl* control = vlk::CVireonControl::LastLiveControl();
        EXPECT_NE(control, nullptr);
        kelto::RegisterGlobalObject(name, plat::ComPtr<kelto::CDispatchPart>(control->GetKeltoObject()));
        return *control;
    }
    static std::u16string Quoted(const fs::path& path) { return u"\"" + path.u16string() + u"\""; }
    // Types the lines into the control known as Writer and stands at the second line's start.
    ::testing::AssertionResult TypeLines(const std::vector<std::u16string>& lines) {
        std::u16string typing;
        for (const std::u16string& line : lines)
            typing += std::u16string(typing.empty() ? u"" : u"Host.Key 13, 0\n") + u"Writer.Document.Edit.Insert \"" + line + u"\"\n";
        return Run(typing + u"Writer.Document.Cursor.JumpStart\nWriter.Document.Cursor.Down 1\n");
    }
    // A box by the ruled-line mode's keys from the caret: Enter starts it, eight steps right and
    // one down move its corner, Enter draws it and leaves the mode.
    ::testing::AssertionResult DrawBoxByKeys(vlk::CVireonControl& writer) {
        vlk::CEditPublic* root = vlk::GetEditRoot(writer);
        if (root == nullptr) return ::testing::AssertionFailure() << "no editing root";
        root->GetCaret().SetKeisenCursorKind(1);  // a box
        if (writer.SetFunctionMode(2) != 1) return ::testing::AssertionFailure() << "no ruled-line mode";
        std::u16string keys = u"Host.Key 13, 0\n";
        for (int i = 0; i < 8; ++i) keys += u"Host.Key 39, 0\n";
        return Run(keys + u"Host.Key 40, 0\nHost.Key 13, 0\n");
    }
    // The letters of Writer's shown text from the document's start.
    std::string ShownLetters() {
        out_.str("");
        if (!Run(u"Writer.Document.Cursor.JumpStart\nHost.ShownText\n")) return {};
        const std::string shown = out_.str();
        std::string letters;
        for (const char c : shown.substr(std::min(shown.find("= \""), shown.size())))
            if (std::isalpha(static_cast<unsigned char>(c))) letters += c;
        return letters;
    }

    std::ostringstream out_;
    const HostObjects objects_;
    test_support::TempFolder folder_{"keisen-box-keys"};

private:
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
};

// A box over lines whose text under it fits its cell: the text stands in the box's cells, every
// character stays, in order, and no row is added.
TEST_F(KeisenBoxKeysTest, ABoxDrawnByKeysInRuledLineModeIsSavedLoadedAndPrinted) {
    ASSERT_TRUE(Run(u"Host.CreateControl(\"VL.KeltoBCtrl.1\", 480, 320)\n"));
    vlk::CVireonControl& writer = Name(u"Writer");
    const std::vector<std::u16string> lines{u"abcdefghijklmnopqrst", u"abcd", u"efgh", u"UVWXYZABCDEFGHIJKLMN"};
    ASSERT_TRUE(TypeLines(lines));
    const fs::path before = folder_.Path() / "before.pdf";
    ASSERT_TRUE(Run(u"Host.Print " + Quoted(before) + u"\n"));
    ASSERT_TRUE(DrawBoxByKeys(writer));
    EXPECT_EQ(writer.GetFunctionMode(), 1) << "the key that ends the track leaves the mode";

    const RowLines first = LinesOf(writer, 1);
    const RowLines second = LinesOf(writer, 2);
    ASSERT_EQ(first.verticals.size(), 2u) << out_.str();
    EXPECT_GE(first.verticals.back() - first.verticals.front(), 8) << "the corner moved right";
    EXPECT_EQ(first.tops.size(), static_cast<size_t>(first.verticals.back() - first.verticals.front()));
    EXPECT_EQ(second.verticals, first.verticals);
    EXPECT_EQ(second.tops, first.tops) << "the box's bottom line on the next line's top";
    EXPECT_EQ(LinesOf(writer, 3), RowLines{}) << "the box covers the lines asked and no row more";
    std::string expected;
    for (const std::u16string& line : lines) expected += std::string(line.begin(), line.end());
    EXPECT_EQ(ShownLetters(), expected) << "every character is kept, in order";

    const fs::path file = folder_.Path() / "box.qkd";
    const fs::path pdf = folder_.Path() / "box.pdf";
    ASSERT_TRUE(Run(u"Writer.Document.SaveAs " + Quoted(file) + u"\nHost.CreateControl(\"VL.KeltoBCtrl.1\", 480, 320)\n"));
    vlk::CVireonControl& reader = Name(u"Reader");
    ASSERT_TRUE(Run(u"Reader.Document.Load " + Quoted(file) + u"\nHost.Print " + Quoted(pdf) + u"\n"));
    EXPECT_EQ(LinesOf(reader, 1), first);
    EXPECT_EQ(LinesOf(reader, 2), second);
    const int32_t runsBefore = LongRuns(before, 30);
    if (runsBefore < 0) GTEST_SKIP() << "pdftoppm is not installed";
    EXPECT_EQ(runsBefore, 0);
    EXPECT_GE(LongRuns(pdf, 30), 2) << "the box's top and bottom lines print";
}

// A box narrower than the text under it: the text its cells cannot hold wraps into rows the box
// grows by, as many as it needs, and no character is lost.
TEST_F(KeisenBoxKeysTest, TextWiderThanTheBoxsCellWrapsIntoRowsTheBoxGrowsBy) {
    ASSERT_TRUE(Run(u"Host.CreateControl(\"VL.KeltoBCtrl.1\", 480, 320)\n"));
    vlk::CVireonControl& writer = Name(u"Writer");
    const std::vector<std::u16string> lines{u"abcdefghijklmnopqrst", u"ABCDEFGHIJKLMNOPQRST", u"uvwxyzabcdefghijklmn",
                                            u"UVWXYZABCDEFGHIJKLMN"};
    ASSERT_TRUE(TypeLines(lines));
    ASSERT_TRUE(DrawBoxByKeys(writer));
    const RowLines first = LinesOf(writer, 1);
    ASSERT_EQ(first.verticals.size(), 2u) << out_.str();
    EXPECT_EQ(LinesOf(writer, 2).verticals, first.verticals) << "the box's cell took a second row";
    int32_t ruledRows = 0;
    for (int32_t row = 1; row < 40; ++row) ruledRows += LinesOf(writer, row).verticals.empty() ? 0 : 1;
    EXPECT_LT(ruledRows, 10) << "rows are made only while text needs them";
    std::string letters = ShownLetters();
    std::string expected;
    for (const std::u16string& line : lines) expected += std::string(line.begin(), line.end());
    std::sort(letters.begin(), letters.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(letters, expected) << "every character is kept";
}

// The document's ruled-line service of a control made by ProgID; null when it cannot be made.
std::unique_ptr<vlk::CKeisenOperator> OperatorOf(vlk::CVireonControl& control) {
    vlk::IDocumentModel* model = control.GetDocumentModel();
    vlk::ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    void* made = nullptr;
    if (document == nullptr || document->CreateAreaObject(vlk::area_object_type::kKeisenOperator, made, nullptr) == 0)
        return nullptr;
    return std::unique_ptr<vlk::CKeisenOperator>(
        static_cast<vlk::CKeisenOperator*>(static_cast<vlk::CAreaObject*>(made)));
}

vlk::CTextPos LineStart(int32_t line) {
    vlk::CTextPos pos;
    pos.Line = line;
    return pos;
}

// Regular forms across the lines of a new document: form 1 of 3 lines and 4 columns shares the
// line's cells less one among its columns ((2 x 80 - 2) / 2 / 4 = 19 on its lines of 80 cells);
// form 7 of 2 lines has only a header and a footer row; a form on a table line is refused. The
// forms come back from the file and print.
TEST_F(KeisenBoxKeysTest, RegularFormsAreSavedLoadedAndPrinted) {
    ASSERT_TRUE(Run(u"Host.CreateControl(\"VL.KeltoBCtrl.1\", 480, 320)\n"));
    vlk::CVireonControl& writer = Name(u"Writer");
    std::u16string returns;
    for (int i = 0; i < 10; ++i) returns += u"Host.Key 13, 0\n";
    ASSERT_TRUE(Run(returns));
    std::unique_ptr<vlk::CKeisenOperator> service = OperatorOf(writer);
    ASSERT_NE(service, nullptr);
    const std::vector<int32_t> columns{1, 39, 77, 115, 153};
    ASSERT_EQ(service->DrawRegularForm(1, 3, 4, 0, LineStart(0)), 1) << service->GetLastError();
    for (const int32_t row : {1, 2, 3}) EXPECT_EQ(LinesOf(writer, row).verticals, columns) << row;
    EXPECT_EQ(service->DrawRegularForm(1, 3, 4, 0, LineStart(2)), 0) << "a table line";
    ASSERT_EQ(service->DrawRegularForm(7, 2, 4, 0, LineStart(5)), 1) << service->GetLastError();
    for (const int32_t row : {6, 7}) EXPECT_EQ(LinesOf(writer, row).verticals, columns) << row;
    EXPECT_FALSE(LinesOf(writer, 6).bottoms.empty()) << "the header row";
    EXPECT_FALSE(LinesOf(writer, 7).bottoms.empty()) << "the footer row";
    EXPECT_TRUE(LinesOf(writer, 8).verticals.empty()) << "no body row";

    const fs::path file = folder_.Path() / "forms.qkd";
    const fs::path pdf = folder_.Path() / "forms.pdf";
    ASSERT_TRUE(Run(u"Writer.Document.SaveAs " + Quoted(file) + u"\nHost.CreateControl(\"VL.KeltoBCtrl.1\", 480, 320)\n"));
    vlk::CVireonControl& reader = Name(u"Reader");
    ASSERT_TRUE(Run(u"Reader.Document.Load " + Quoted(file) + u"\nHost.Print " + Quoted(pdf) + u"\n"));
    for (int32_t row = 0; row <= 8; ++row) EXPECT_EQ(LinesOf(reader, row), LinesOf(writer, row)) << row;
    const int32_t runs = LongRuns(pdf, 100);
    if (runs < 0) GTEST_SKIP() << "pdftoppm is not installed";
    EXPECT_GE(runs, 7) << "the forms' four and three horizontal lines print";
}

}  // namespace
}  // namespace khost
