// The base of tests that lay out projects, libraries and an IDE on disk and build real binaries among them.
#pragma once

#include "sbom/engine/tests/EngineFixture.h"

#include <gmock/gmock.h>
#include <list>

namespace Kelm::Sbom {

/// A property group that applies when the key is set, as project files write it.
std::string Group(std::string_view AKey, std::string_view AProperties);
/// An MSBuild file with the configurations Debug (Cfg_1), Release (Cfg_2) and Nightly (Cfg_3, derived from Release).
std::string ProjectXml(std::string_view AGroups);
/// An SBOM whose main component has these members.
std::string SbomOf(std::string_view AComponentMembers, std::string_view ARootMembers = {});

/// Paths that these helpers take are relative to the temporary folder.
class TDetectionTest : public TEngineTest
{
protected:
    /// The temporary folder is a ceiling, so that nothing above it can mark a package.
    TDetectionTest();
    ~TDetectionTest() override;

    void SetVariable(std::string_view AName, const std::string& AValue);
    /// The IDE 37.0, in "Studio/37.0".
    void InstallIde();
    /// Writes into the data folder, which is "data".
    std::string WriteData(std::string_view AName, std::string_view ABytes) const;
    std::string WriteScript(std::string_view AName, std::string_view ACommands) const;

    /// Runs a tool that must succeed and returns its trimmed output.
    std::string Tool(const TStringArray& ACommand, std::string_view AFolder = ".") const;
    /// A Windows library that holds a version resource with this fixed version and these strings.
    std::string BuildVersionedDll(std::string_view AName, std::string_view AVersion,
                                  const std::vector<std::pair<std::string, std::string>>& AStrings = {}) const;
    /// A Windows program that imports one function from each library. AMachine is "x86_64" or "i686".
    std::string BuildWindowsProgram(std::string_view AName, const TStringArray& AImports,
                                    const TStringArray& ADelayed = {}, const std::string& AMachine = "x86_64") const;
    /// A Linux program that needs libc and a library of each of these names; those are left in "needed".
    std::string BuildLinuxProgram(std::string_view AName, const TStringArray& ANeeded) const;

    /// The text with "~" for the temporary folder.
    std::string Short(const std::string& AText) const { return ReplaceAll(AText, FTemp.Path(), "~"); }
    TStringArray Short(TStringArray ATexts) const;
    /// The warnings and errors since the log was last taken.
    TStringArray TakeProblems();

private:
    std::list<TScopedEnvironmentVariable> FVariables;
};

} // namespace Kelm::Sbom
