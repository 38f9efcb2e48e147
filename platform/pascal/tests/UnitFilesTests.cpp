/*
 * Checks which file is chosen as a unit's source when several folders and extensions offer one.
 * Empty files in a temporary folder are enough, because the search goes by names alone.
 */
#include "platform/os/TempFolder.h"
#include "platform/pascal/UnitFiles.h"

#include <gmock/gmock.h>

namespace Kelm::Pascal {
namespace {

TEST(UnitFiles, AUnitsSourceIsFoundFolderByFolderInTheCompilersOrderOfExtensions)
{
    const TTempFolder folder;
    // Mine has three candidates: folder a wins over b, and within a MINE.PP wins over Mine.pas.
    // Old.inc is there to be ignored. Stray has a .p in a and in b, yet the .pas in the last
    // folder is the answer.
    for (const auto* file : {"a/Mine.pas", "a/MINE.PP", "a/Old.p", "a/Old.inc", "a/Stray.p", "b/Later.pp", "b/Mine.pp",
                             "b/Stray.p", "c/Later.pas", "c/Stray.pas"})
        folder.Write(file, "");
    const TStringArray folders = {folder / "a", folder / "b", folder / "c"};
    // The compiler does not look for a .p: one counts only where no folder holds the unit otherwise.
    const std::pair<const char*, std::string> units[] = {{"Mine", folder / "a/MINE.PP"},
                                                         {"old", folder / "a/Old.p"},
                                                         {"Later", folder / "b/Later.pp"},
                                                         {"Stray", folder / "c/Stray.pas"},
                                                         {"None", ""}};
    for (const auto& [unit, file] : units)
        EXPECT_EQ(FindUnitSource(unit, folders), file) << unit;
    EXPECT_TRUE(IsUnitSource("x.PP"));
    EXPECT_FALSE(IsUnitSource("x.inc"));
}

} // namespace
} // namespace Kelm::Pascal
