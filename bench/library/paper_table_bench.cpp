// LOADIDPAPERINFO over a table of 10,000 papers, every one of the type asked for: the file read,
// each record checked and converted into the paper array (goal: under 5 ms); and the search of
// the same table's bytes alone, which shows what the paper array costs besides.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/macro_args.h"
#include "host/objects/registry_object.h"
#include "library/startup/paper_information.h"
#include "library/startup/paper_table.h"
#include "platform/registry/registry.h"
#include "tests/support/temp_folder.h"

namespace {

// Every record gets type 3, so a search for that type matches all 10,000. Measures take the
// record's index, from 0 to 9999, and fields of other kinds keep their value-initialized content.
std::vector<klib::PaperRecord> TenThousandRecords() {
    std::vector<klib::PaperRecord> records(10000);
    for (size_t i = 0; i < records.size(); ++i) {
        klib::SetPaperType(records[i], 3);
        for (const klib::PaperField& field : klib::PaperFields()) {
            if (field.kind == klib::PaperFieldKind::kText) klib::SetPaperText(records[i], field, "ABCDEFGH");
            if (field.kind == klib::PaperFieldKind::kMeasure) klib::SetPaperMeasure(records[i], field, static_cast<double>(i));
        }
    }
    return records;
}

// The procedure receives only the paper type, so the table's folder is supplied through a registry
// installed for this run and the global Registry object. All of that is prepared before the timing
// starts.
void BM_LoadTenThousandPapersOfAType(benchmark::State& state) {
    test_support::TempFolder folder("paper-bench");
    const std::vector<klib::PaperRecord> records = TenThousandRecords();
    const std::vector<uint8_t> bytes = klib::MakePaperTable("KHOMPINF", records);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the first load.
    std::ofstream(folder.Path() / "KHOMPINF.TBL", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    constexpr std::u16string_view kKey = u"SOFTWARE\\VizaRidire\\COMMON\\Setup\\Folder";
    const std::string path = folder.Path().string();
    (void)registry.CreateKey(plat::RegistryRoot::CurrentUser, kKey);
    (void)registry.SetValue(plat::RegistryRoot::CurrentUser, kKey, u"KELTOHWIN1",
                            plat::RegistryValue::String(std::u16string(path.begin(), path.end())));
    kelto::RegisterGlobalObject(u"Registry", kelto::AdoptDispatch(new khost::CRegistryObject));

    for (auto _ : state) {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetLong(3);
        kelto::CMacroValue result;
        klib::LoadIdPaperInfoProcedure(args, result);
        // Since every record has the requested type, a smaller count means that records were lost
        // or refused on the way.
        if (kelto::ArrayCount(result) != records.size()) state.SkipWithError("papers missing");
    }
    kelto::ClearGlobalObjects();
    // The earlier registry goes back before the local one is destroyed at the end of the function,
    // so no pointer to a dead object stays installed.
    plat::InstallRegistry(previous);
}
BENCHMARK(BM_LoadTenThousandPapersOfAType)->Unit(benchmark::kMillisecond);

// Works on the bytes in memory, without file or registry, and its callback only counts, so no
// paper array is built.
void BM_SearchTenThousandRecordsByType(benchmark::State& state) {
    const std::vector<uint8_t> bytes = klib::MakePaperTable("KHOMPINF", TenThousandRecords());
    for (auto _ : state) {
        // The search key is made afresh in each iteration, so every search starts from the same
        // record.
        klib::PaperRecord record{};
        klib::SetPaperType(record, 3);
        size_t matches = 0;
        klib::SearchPaperTable(bytes, "KHOMPINF", klib::PaperSearch::kByType, record,
                               [&](const klib::PaperRecord&) { ++matches; });
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_SearchTenThousandRecordsByType)->Unit(benchmark::kMillisecond);

}  // namespace
