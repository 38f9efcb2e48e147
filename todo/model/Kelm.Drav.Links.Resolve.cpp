// Checking whether the target of a link still exists.
#include "todo/model/Kelm.Drav.Links.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextPlace.h"
#include "todo/model/Kelm.Drav.Reasons.h"

namespace Kelm::Drav {
namespace {

constexpr auto NotFound = std::string_view::npos;

TDravLinkResolution Missing(std::string AReason, std::string APath)
{
    return {dlsMissing, std::move(AReason), std::move(APath)};
}

TDravLinkResolution MissingFormFile(const std::string& AUnit)
{
    return Missing(Format(Reasons::NoFormFile.English, AUnit), AUnit);
}

// Text is filled only when the state is dlsOk; after a failed read it stays empty.
struct TTargetFile
{
    TDravLinkResolution Resolution;
    std::string Text{};

    bool IsOk() const { return Resolution.State == dlsOk; }
};

// A last line counts with or without its line break: "a\nb" and "a\nb\n" both have two lines, and
// an empty text has none.
int LineCount(std::string_view AText)
{
    return static_cast<int>(std::ranges::count(AText, '\n')) + (AText.empty() || AText.ends_with('\n') ? 0 : 1);
}

// Reports each failure as a missing target, with the path that was tried. An ALine of 0 asks for
// no line and passes even for an empty file.
TTargetFile ReadTarget(const std::string& APath, int ALine = 0)
{
    const auto path = ResolvePathCase(APath);
    if (!FileExists(path))
        return {Missing(Format(Reasons::NoFile.English, path), path)};
    std::string text;
    // The file can become unreadable after the check above, so a failed read becomes a reason in
    // the result and does not end the caller's work.
    try {
        text = ReadAllText(path);
    } catch (const std::exception& error) {
        return {Missing(Format(Reasons::Unreadable.English, path, error.what()), path)};
    }
    if (const int lines = LineCount(text); ALine > lines)
        return {Missing(Format(Reasons::BeyondEnd.English, ALine, path, lines), path)};
    return {{dlsOk, "", path}, std::move(text)};
}

// Skips hits inside a longer identifier: looking for "Edit1" in "Edit10, Edit1" rejects the first
// hit because of the "0" and goes on one character later. An empty word is never found.
size_t FindWholeWord(std::string_view AText, std::string_view AWord)
{
    if (AWord.empty())
        return NotFound;
    const auto isIdentifierAt = [&](size_t AOffset) {
        return AOffset < AText.size() && (IsAsciiAlnum(AText[AOffset]) || AText[AOffset] == '_');
    };
    for (auto start = FindText(AText, AWord); start != NotFound; start = FindText(AText, AWord, start + 1))
        if ((start == 0 || !isIdentifierAt(start - 1)) && !isIdentifierAt(start + AWord.size()))
            return start;
    return NotFound;
}

bool IsFormFile(std::string_view APath)
{
    return HasExtension(APath, ".dfm") || HasExtension(APath, ".fmx");
}

// A link may name either half of a form: "Main.dfm" leads to "Main.pas", while any other file is
// taken as the unit itself.
std::string UnitOf(const std::string& AFile)
{
    return ResolvePathCase(IsFormFile(AFile) ? ChangeFileExt(AFile, ".pas") : AFile);
}

/// A form file that the link names itself need not exist.
std::optional<std::string> FormFileOf(const std::string& AFile)
{
    if (IsFormFile(AFile))
        return ResolvePathCase(AFile);
    // A .dfm wins over a .fmx of the same name; the result is empty when neither is located.
    const auto formFile = LocateFile(ChangeFileExt(AFile, ".dfm"));
    return formFile ? formFile : LocateFile(ChangeFileExt(AFile, ".fmx"));
}

/// The name in a line such as "object Button1: TButton"; nothing for any other line.
std::optional<std::string_view> DeclaredName(std::string_view ALine)
{
    const auto line = TrimView(ALine);
    const auto blank = line.find(' ');
    if (blank == NotFound || !MatchText(line.substr(0, blank), {"object", "inherited", "inline"}))
        return std::nullopt;
    // For "object Button1: TButton" this leaves " Button1: TButton", of which the part before the
    // colon is trimmed to "Button1". Without a colon the whole rest is the name.
    const auto rest = line.substr(blank);
    return TrimView(rest.substr(0, rest.find(':')));
}

// A unit that can't be read, or is shorter than ALine, is returned with that reason and not
// searched. Otherwise any whole-word occurrence counts, not just a declaration.
TDravLinkResolution FindInUnit(const std::string& AFile, int ALine, const TDravReasonWording& AMissing,
                               std::string_view AWord)
{
    const auto unit = ReadTarget(UnitOf(AFile), ALine);
    const auto& path = unit.Resolution.ResolvedPath;
    if (unit.IsOk() && FindWholeWord(unit.Text, AWord) == NotFound)
        return Missing(Format(RuntimePattern(AMissing.English), AWord, path), path);
    return unit.Resolution;
}

TDravLinkResolution ResolveSymbol(const TDravLink& ALink, const std::string& AFile)
{
    return FindInUnit(AFile, ALink.Line, Reasons::NoIdentifier, LastNamePart(ALink.Target));
}

TDravLinkResolution ResolveForm(const TDravLink& ALink, const std::string& AFile)
{
    const auto resolution = FindInUnit(AFile, 0, Reasons::NoClass, ALink.Target);
    // FormFileOf returns a form file named by the link unchecked, so its existence has to be
    // tested here.
    if (resolution.State == dlsOk && !FileExists(FormFileOf(AFile).value_or("")))
        return MissingFormFile(resolution.ResolvedPath);
    return resolution;
}

// Searches the form file but reports the unit as the resolved path; only a failed read of the form
// file returns that file's own path.
TDravLinkResolution ResolveComponent(const TDravLink& ALink, const std::string& AFile)
{
    const auto unit = UnitOf(AFile);
    const auto formFile = FormFileOf(AFile);
    if (!formFile)
        return MissingFormFile(unit);
    const auto form = ReadTarget(*formFile);
    if (!form.IsOk())
        return form.Resolution;
    // Given the whole text, DeclaredName looks at its first word. If that doesn't open an object,
    // the form isn't stored as text, and its components can be neither confirmed nor denied.
    if (!DeclaredName(form.Text))
        return {dlsUnchecked, Format(Reasons::FormNotText.English, *formFile), unit};
    // "Form1.Edit1" names Edit1 as well, as opening the link takes it.
    const auto component = LastNamePart(ALink.Target);
    for (const auto line : SplitLineViews(form.Text))
        if (const auto name = DeclaredName(line); name && SameText(*name, component))
            return {dlsOk, "", unit};
    return Missing(Format(Reasons::NoComponent.English, ALink.Target, *formFile), unit);
}

/// The types whose target is looked for in the link's file.
constexpr std::pair<std::string_view, decltype(&ResolveSymbol)> Resolvers[] = {
    {"symbol", ResolveSymbol}, {"form", ResolveForm}, {"component", ResolveComponent}};

} // namespace

// Without a dot, rfind returns npos and adding 1 wraps to 0, so the whole name is kept.
// "Unit1.TForm1.Save" gives "Save", and a name ending in a dot gives an empty part.
std::string_view LastNamePart(std::string_view AName)
{
    return AName.substr(AName.rfind('.') + 1);
}

TDravLinkResolution TDravLinkCodec::Resolve(const TDravLink& ALink) const
{
    // The type names below are compared exactly, so the type is brought to lower case first.
    const auto type = LowerCase(ALink.LinkType);
    if (IsPathLinkType(type))
        return ReadTarget(ExpandFileName(ALink.Target, FBaseDir), ALink.Line).Resolution;
    for (const auto& [resolvable, resolve] : Resolvers) {
        if (type != resolvable)
            continue;
        // With no file to search, the target is unchecked and not missing.
        if (ALink.FileName.empty())
            return {dlsUnchecked, std::string(Reasons::NoFileGiven.English)};
        return resolve(ALink, ExpandFileName(ALink.FileName, FBaseDir));
    }
    // A known type that can't be checked here, such as "vcs", gets no reason; an unknown one is
    // named in it.
    return {dlsUnchecked, IsLinkType(type) ? "" : Format(Reasons::UnknownType.English, ALink.LinkType)};
}

// Looks for the full name first and then for its last part, so "TForm1.Save" can still be found
// where only "Save" is written. Returns 0 when neither occurs.
int TDravLinkCodec::SymbolLine(std::string_view AText, std::string_view ASymbol)
{
    const auto symbol = TrimView(ASymbol);
    auto offset = FindWholeWord(AText, symbol);
    if (offset == NotFound)
        offset = FindWholeWord(AText, LastNamePart(symbol));
    return offset == NotFound ? 0 : static_cast<int>(LineAtOffset(AText, offset));
}

} // namespace Kelm::Drav
