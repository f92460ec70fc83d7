// The host's chart kind and text direction commands against the library's tool-window tables:
// every button position's command-set name is a host command whose internal name is the
// button's id, whose id leads back to it, and which runs a library procedure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/objects/command_table.h"
#include "library/chart/chart_toolboxes.h"
#include "library/frame/macro_text_value.h"

namespace khost::test {
namespace {

using NameProcedure = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);

std::u16string CommandSetName(NameProcedure procedure, int32_t position) {
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->SetLong(position);
    kelto::CMacroValue name;
    procedure(args, name);
    return klib::TextOf(name);
}

TEST(ChartCommandsTest, EveryChartToolWindowButtonNamesAHostCommandRunningAProcedure) {
    struct Window {
        NameProcedure names;
        std::vector<std::u16string> ids;
    };
    const Window windows[] = {
        {klib::ChartKindCommandSetNameProcedure,
         {u"BDM", u"BDN", u"BDO", u"BDP", u"BDQ", u"BDS", u"BDR", u"BDT", u"BDV", u"BDW", u"BDY", u"BDX", u"BDZ", u"BEA",
          u"BEB", u"BEC"}},
        {klib::ChartTextCommandSetNameProcedure, {u"BED", u"BEE", u"BEF", u"BEG", u"BEH"}},
    };
    for (const Window& window : windows) {
        for (size_t i = 0; i < window.ids.size(); ++i) {
            const std::u16string name = CommandSetName(window.names, static_cast<int32_t>(i) + 1);
            const HostCommand* command = FindCommandByWrittenName(name);
            ASSERT_NE(command, nullptr) << i;
            EXPECT_EQ(command->internalName, window.ids[i]) << i;
            EXPECT_EQ(FindCommandById(command->id), command) << i;
            EXPECT_NE(FindCommandProcedure(command->internalName), nullptr) << i;
        }
    }
}

}  // namespace
}  // namespace khost::test
