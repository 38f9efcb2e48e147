/*
 * Works out which tool built a program and writes such tools as entries into a JSON array. A
 * tool's identity comes from one of two places: the version resource of the IDE's program, or the
 * stamp that a compiler left in the binary's bytes. Both end as a TToolIdentity, which ToolEntry
 * turns into JSON for AddTool. The order of calls matters for AddCompilerTool, which can take out
 * an IDE entry only if AddIdeTool has already appended it.
 */
#include "sbom/engine/environment/Tools.global.Identity.h"

#include "platform/os/FileReader.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/VersionResource.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"

namespace Kelm::Sbom {

namespace {

// A program without a ProductName counts as unidentified, even if it carries a version, so that
// IdeIdentity can fall back on its built-in answer. The file version stands in when only
// ProductVersion is missing.
std::optional<TToolIdentity> ProgramIdentity(const std::string& AProgram)
{
    const auto facts = ReadVersionResource(AProgram);
    auto name = facts.Value("ProductName");
    if (name.empty())
        return std::nullopt;
    const auto version = facts.Value("ProductVersion");
    return TToolIdentity{std::move(name), version.empty() ? facts.FileVersionText() : version,
                         facts.Value("CompanyName")};
}

/// Free Pascal puts "FPC <version> [<date>] for <processor> - <system>" into every program and library.
std::optional<std::string> FreePascalStamp(std::string_view ABytes)
{
    constexpr std::string_view Mark = "FPC ";
    constexpr size_t DateLength = std::string_view("[2021/05/16]").size();
    // A mark that fails a check does not end the search, because the four characters can turn up
    // by chance in binary data. The next search starts one byte further on.
    for (auto at = ABytes.find(Mark); at != std::string_view::npos; at = ABytes.find(Mark, at + 1)) {
        const auto rest = ABytes.substr(at + Mark.size());
        const auto end = rest.find(' ');
        if (end == std::string_view::npos || end == 0 || !IsAsciiDigit(rest.front()))
            continue;
        const auto version = rest.substr(0, end);
        const auto tail = rest.substr(end + 1);
        // With "FPC 3.2.2 [2021/05/16] for x86_64", version is "3.2.2" and tail starts at the
        // bracket. DateLength is 12, so tail[11] must be the closing bracket and " for " must
        // follow at 12. The size check comes before tail[DateLength - 1] and keeps that index in
        // range.
        if (std::ranges::all_of(version, [](char AChar) { return AChar > ' ' && AChar < 0x7F; }) &&
            tail.starts_with('[') && tail.size() > DateLength && tail[DateLength - 1] == ']' &&
            tail.substr(DateLength).starts_with(" for "))
            return std::string(version);
    }
    return std::nullopt;
}

/// Reads the file in blocks, each searched together with the end of the one before, so that a large binary is never
/// held whole. The stamp is a few dozen bytes, far shorter than that overlap.
std::optional<std::string> FreePascalStampOf(const std::string& ABinary)
{
    constexpr size_t BlockSize = 1024 * 1024;
    constexpr size_t Overlap = 4096;
    try {
        TFileReader reader(ABinary);
        std::string window;
        for (;;) {
            const auto kept = window.size();
            window.resize(kept + BlockSize);
            const auto count = reader.Read({window.data() + kept, BlockSize});
            window.resize(kept + count);
            // Nothing is lost by stopping here: the bytes still in the window were searched in the
            // round before.
            if (count == 0)
                return std::nullopt;
            if (auto stamp = FreePascalStamp(window))
                return stamp;
            // Keeps the last 4096 bytes, so a stamp cut by the block's end is whole in the next
            // window. The min keeps the subtraction from wrapping below zero when a short read
            // left less than that.
            window.erase(0, window.size() - std::min(window.size(), Overlap));
        }
    } catch (const EOSError&) {
        return std::nullopt;
    }
}

} // namespace

bool IsCppProject(std::string_view AProjectFile)
{
    return HasExtension(AProjectFile, ".cbproj");
}

std::string ProductNameOf(TProjectKind AKind)
{
    return AKind == pkCpp ? "C++Builder" : "Delphi";
}

std::optional<std::string> FindSupportedPlatform(std::string_view APlatform)
{
    // Returns the table's spelling and not the caller's, so "WIN64X" comes back as "Win64x".
    for (const auto platform : SupportedPlatforms)
        if (SameText(platform, APlatform))
            return std::string(platform);
    return std::nullopt;
}

bool IsSupportedPlatform(std::string_view APlatform)
{
    return FindSupportedPlatform(APlatform).has_value();
}

std::string GetEngineFileVersion()
{
    return ReadVersionResource(OwnModulePath()).FileVersionText();
}

std::string IdeToolName()
{
    return GetBDSRoot().empty() ? "Delphi" : "Delphi " + GetBDSVersion();
}

void AddGeneratorTool(TJson& ATools)
{
    AddTool(ATools, {"KELM SBOM Generator", GetEngineFileVersion(), "Quarnel Systems"});
}

TToolIdentity IdeIdentity()
{
    // Two things lead to the fallback below: no registered program, or one whose version resource
    // names no product. The fallback has an empty version field, as IdeToolName already puts a
    // known version into the name.
    if (const auto program = GetIdeProgram(); !program.empty())
        if (auto identity = ProgramIdentity(program))
            return std::move(*identity);
    return {IdeToolName(), "", "Embarcadero Technologies"};
}

std::optional<TToolIdentity> CompilerOf(const std::string& ABinary)
{
    const auto version = FreePascalStampOf(ABinary);
    if (!version)
        return std::nullopt;
    return TToolIdentity{"Free Pascal Compiler", *version, "Free Pascal development team"};
}

std::string FrameworkName(const std::optional<TToolIdentity>& ACompiler)
{
    return ACompiler ? "Free Pascal " + ACompiler->Version : IdeToolName();
}

namespace {

TJson ToolEntry(const TToolIdentity& ATool)
{
    // Empty fields are left out instead of written as empty texts. AddCompilerTool compares whole
    // entries, so a change here applies to both the entry added and the one looked for.
    auto entry = TJson::Object({{"type", "application"}, {"name", ATool.Name}});
    if (!ATool.Publisher.empty())
        entry.Add("publisher", ATool.Publisher);
    if (!ATool.Version.empty())
        entry.Add("version", ATool.Version);
    return entry;
}

} // namespace

void AddTool(TJson& ATools, const TToolIdentity& ATool)
{
    ATools.Append(ToolEntry(ATool));
}

void AddCompilerTool(TJson& ATools, const TToolIdentity& ACompiler)
{
    // The IDE's entry is built afresh and removed by equality, so it is found only while
    // IdeIdentity gives the same answer as when the entry was added.
    if (GetBDSRoot().empty())
        std::erase(ATools.EditItems(), ToolEntry(IdeIdentity()));
    AddTool(ATools, ACompiler);
}

void AddIdeTool(TJson& ATools)
{
    AddTool(ATools, IdeIdentity());
}

} // namespace Kelm::Sbom
