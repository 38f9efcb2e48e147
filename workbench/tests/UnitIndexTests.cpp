/*
 * Checks that the declarations of a compiled unit and the names of its parameters' types come from
 * a single run of the dump tool. The test compiles a small unit, puts a logging wrapper in front
 * of the real tool and asks for everything twice.
 */
#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/Text.h"
#include "workbench/compiler/BuildTools.h"
#include "workbench/compiler/UnitIndex.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm::Workbench {
namespace {

using namespace testing;

// The overloads differ only in a parameter type that the unit itself declares, so each type has to
// be resolved within this unit.
constexpr char Overloads[] = R"(unit Overloads;
{$mode objfpc}{$H+}
interface
type
  TDigit = 0..9;
  TLabel = type string;
procedure Put(AValue: TDigit); overload;
procedure Put(const AText: TLabel); overload;
implementation
procedure Put(AValue: TDigit);
begin
end;
procedure Put(const AText: TLabel);
begin
end;
end.
)";

TEST(UnitIndex, ReadsACompiledUnitOnceForItsDeclarationsAndItsParametersTypes)
{
    const TTempFolder folder;
    folder.Write("Overloads.pas", Overloads);
    ASSERT_TRUE(
        RunAndCapture({.Program = "fpc", .Arguments = {"Overloads.pas"}, .WorkingFolder = folder.Path()}).Succeeded());
    // Each run of the dumper leaves a line in the log. The parameters' types are the unit's own.
    const auto log = folder / "dumps.log";
    // The wrapper starts the real tool by the path found before PATH changes, so it can't call
    // itself.
    const auto dumper = folder.Write("bin/ppudump", fmt::format("#!/bin/sh\necho run >> '{}'\nexec '{}' \"$@\"\n", log,
                                                                RequireTool("ppudump", "for the test")));
    // The shell can only run the script once it is executable.
    std::filesystem::permissions(dumper, std::filesystem::perms{0700});
    const TScopedEnvironmentVariable path("PATH", folder / "bin" + ":" + GetEnvironmentVariable("PATH"));

    const auto unit = folder / "Overloads.ppu";
    TStringArray types;
    for (int round = 0; round < 2; ++round)
        for (const auto& declared : UnitDeclarations(unit, {folder.Path()}))
            for (const auto& parameter : declared.ParameterTypes)
                types.push_back(TypeName(unit, parameter));
    EXPECT_THAT(types, ElementsAre("TDigit", "TLabel", "TDigit", "TLabel"));
    // Two rounds of declarations and four type names must leave one line in the log.
    EXPECT_EQ(SplitLines(Trim(ReadAllText(log))).size(), 1U);
}

} // namespace
} // namespace Kelm::Workbench
