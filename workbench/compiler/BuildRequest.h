// Everything that one build needs to know, and what it reports. Paths are full.
#pragma once

#include "platform/runtime/Text.h"
#include "workbench/compiler/VersionInfo.h"

#include <functional>

namespace Kelm::Workbench {

enum TCompilerTarget { ctLinux64, ctWin64 };
enum TBuildAction { baMake, baBuild, baClean };

struct TBuildEvent
{
    /// One line for the shell; empty for none.
    std::string Command;
    bool IgnoreExitCode = false;
};

struct TResourceScript
{
    std::string Source;
    std::string Output;
};

struct TCodeOptions
{
    bool DebugInformation = true;
    bool Optimize = true;
    bool Assertions = true;
    bool RangeChecks = false;
    bool OverflowChecks = false;
    bool Warnings = true;
    bool Hints = true;
};

/// Free Pascal makes no packages here, so a package becomes a library that registers the components of its units
/// when the workbench asks it to.
struct TPackageRequest
{
    /// The output file's name without extension, which may hold a suffix and a version.
    std::string Name;
    /// The units that it contains, in order.
    TStringArray Units;
};

struct TBuildRequest
{
    TBuildAction Action = baMake;
    TCompilerTarget Target = ctLinux64;
    std::string MainSource;
    /// Where build events and the compiler run.
    std::string WorkingFolder;
    bool IsLibrary = false;
    bool IsConsole = true;
    /// Set for a package; MainSource is then its source, which the compiler does not read.
    std::optional<TPackageRequest> Package;

    std::string OutputFile;
    /// The other names that a directive of the source may give the output; a build may write any of them.
    TStringArray OtherOutputFiles;
    std::string UnitFolder;
    /// A build without WritesMap removes it.
    std::string MapFile;
    bool WritesMap = false;

    /// For units, include files and resources, in order.
    TStringArray SearchPath;
    TStringArray Defines;
    TStringArray UnitScopes;
    TCodeOptions Code;
    TStringArray MoreSwitches;

    std::optional<TVersionInfo> Version;
    /// A package's, which the IDE's package list shows; it goes into a resource of its own, DESCRIPTION, and so gives
    /// the package no version.
    std::string Description;
    std::vector<TResourceScript> ResourceScripts;
    std::string ResourceCodePage;

    TBuildEvent PreBuild;
    TBuildEvent PostBuild;
    bool PostBuildOnlyIfChanged = false;
};

enum TOutputKind {
    okLog,
    okProgress, ///< The compiler has begun with FileName, or with the step that Text names.
    okHint,
    okWarning,
    okError,
    okFatal
};

struct TBuildOutput
{
    TOutputKind Kind = okLog;
    /// Of a compiler's message: its code ("E5000"), a blank and its text.
    std::string Text;
    std::string FileName{};
    int Line = 0;
    int Column = 0;
    /// The text as a German IDE shows it, where the build worded it itself; empty where Text serves both.
    std::string GermanText{};
};

/// Both are called on the thread that builds.
struct TBuildListener
{
    std::function<void(const TBuildOutput&)> Report;
    std::function<bool()> Cancelled = [] { return false; };
};

} // namespace Kelm::Workbench
