#include "workbench/compiler/RuntimeSbom.h"

#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <fnmatch.h>

namespace Kelm::Workbench {

namespace {

/// A source file of the run-time library, as the copyright files of distributions name it.
constexpr const char* RuntimeSources[] = {"fpcsrc/rtl/inc/system.inc", "rtl/inc/system.inc"};

struct TInstalledPackage
{
    // Without the architecture suffix, because it also names the package's folder below
    // /usr/share/doc.
    std::string Name;
    std::string Maintainer; ///< "Name <address>"
};

// Gives an empty text both when dpkg-query fails and when it cannot be started, so callers have
// one case to test. Errors are captured apart from the output and cannot be mistaken for an
// answer.
std::string Query(const TStringArray& AArguments)
{
    try {
        const auto result = RunAndCapture({.Program = "dpkg-query", .Arguments = AArguments, .SeparateErrors = true});
        return result.Succeeded() ? Trim(result.Output) : "";
    } catch (const EOSError&) {
        return {};
    }
}

std::optional<TInstalledPackage> PackageOwning(const std::string& AFile)
{
    // "fp-units-rtl-3.2.2:amd64: /usr/lib/..."
    const auto owner = Query({"-S", AFile});
    // Cuts at the first colon or comma: the example gives "fp-units-rtl-3.2.2", and of several
    // owners, as in "a, b: /path", the first is taken. An empty answer stays empty and means that
    // no package is known.
    const auto name = owner.substr(0, owner.find_first_of(":,"));
    if (name.empty())
        return std::nullopt;
    return TInstalledPackage{name, Query({"-W", "-f=${Maintainer}", name})};
}

/// The paragraphs of a machine-readable copyright file: fields by name, continuation lines joined with "\n".
using TParagraph = std::vector<std::pair<std::string, std::string>>;

std::vector<TParagraph> ReadParagraphs(const std::string& AText)
{
    // Starts with one empty paragraph, so back() here and front() in AddCopyrightFacts are valid
    // even for an empty text. Several blank lines in a row add no further paragraphs.
    std::vector<TParagraph> paragraphs(1);
    for (const auto& line : SplitLines(AText)) {
        if (Trim(line).empty()) {
            if (!paragraphs.back().empty())
                paragraphs.emplace_back();
        } else if ((line.front() == ' ' || line.front() == '\t') && !paragraphs.back().empty()) {
            // A continuation needs a field to extend, which the condition above ensures: "License:
            // X" followed by an indented "text" gives "X\ntext".
            paragraphs.back().back().second += "\n" + Trim(line);
        } else if (const auto colon = line.find(':'); colon != std::string::npos) {
            // Only the first colon separates, so a web address in the value stays whole. A line
            // without a colon is dropped.
            paragraphs.back().emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        }
    }
    return paragraphs;
}

// The first field of that name counts, in any letter case. A missing field and an empty one look
// the same to callers.
std::string Field(const TParagraph& AParagraph, std::string_view AName)
{
    for (const auto& [name, value] : AParagraph)
        if (SameText(name, AName))
            return value;
    return {};
}

bool CoversRuntime(const TParagraph& AParagraph)
{
    for (const auto& pattern : SplitTrimmed(Field(AParagraph, "Files"), " \n\t"))
        for (const auto* source : RuntimeSources)
            if (::fnmatch(pattern.c_str(), source, 0) == 0)
                return true;
    return false;
}

// CycloneDX expects url and contact to be arrays, even for one entry; empty values are omitted.
TJson Organisation(const std::string& AName, const std::string& AContact = {}, const std::string& AUrl = {})
{
    auto entity = TJson::Object({{"name", AName}});
    if (!AUrl.empty())
        entity.Add("url", TJson::Array({AUrl}));
    if (!AContact.empty())
        entity.Add("contact", TJson::Array({TJson::Object({{"email", AContact}})}));
    return entity;
}

/// Licence and makers from the package's copyright file; in it the last paragraph that covers a file holds.
void AddCopyrightFacts(TJson& AComponent, const TInstalledPackage& APackage)
{
    const auto text = TryReadFileBytes("/usr/share/doc/" + APackage.Name + "/copyright");
    if (!text)
        return;
    const auto paragraphs = ReadParagraphs(*text);
    std::string licence;
    // There is no early exit, because a later match must replace an earlier one. Just the first
    // line of the License field is kept: it holds the short name, and the licence text may follow.
    for (const auto& paragraph : paragraphs)
        if (CoversRuntime(paragraph))
            licence = Split(Field(paragraph, "License"), '\n').front();
    if (!licence.empty())
        AComponent.Add("licenses", TJson::Array({TJson::Object({{"license", TJson::Object({{"name", licence}})}})}));
    const auto& header = paragraphs.front();
    if (const auto upstream = Field(header, "Upstream-Name"); !upstream.empty()) {
        const auto sources = SplitTrimmed(Field(header, "Source"), " \n\t");
        AComponent.Add("manufacturer", Organisation(upstream, {}, sources.empty() ? "" : sources.front()));
    }
}

void AddSupplier(TJson& AComponent, const std::string& AMaintainer)
{
    // For "Team <mail>" the brackets are at 5 and 10, giving the name "Team" and the four
    // characters "mail". Without "<", substr takes the whole text as the name and the contact
    // stays empty.
    const auto open = AMaintainer.find('<');
    const auto name = Trim(AMaintainer.substr(0, open));
    if (name.empty())
        return;
    const auto close = AMaintainer.find('>', open);
    AComponent.Add("supplier", Organisation(name, open == std::string::npos || close == std::string::npos
                                                      ? ""
                                                      : AMaintainer.substr(open + 1, close - open - 1)));
}

} // namespace

std::string RuntimeSbomText(const std::string& AVersion, const std::string& AUnitFile)
{
    auto component = TJson::Object({{"type", "library"},
                                    {"bom-ref", "pkg:generic/FreePascal@" + AVersion},
                                    {"name", "FreePascal"},
                                    {"version", AVersion},
                                    {"description", "The run-time library of the Free Pascal compiler"},
                                    {"purl", "pkg:generic/FreePascal@" + AVersion}});
    // Must come before the metadata is put together, since the component is moved into it there.
    if (const auto package = PackageOwning(AUnitFile)) {
        AddSupplier(component, package->Maintainer);
        AddCopyrightFacts(component, *package);
    }
    const auto tool =
        TJson::Object({{"type", "application"}, {"name", "Kelm Workbench"}, {"publisher", "Quarnel Systems"}});
    const auto metadata = TJson::Object(
        {{"tools", TJson::Object({{"components", TJson::Array({tool})}})}, {"component", std::move(component)}});
    // The number 1 is the revision of the document itself, not of the compiler. No time or serial
    // number is written, so the same inputs and package facts give the same text.
    return TJson::Object({{"bomFormat", "CycloneDX"}, {"specVersion", "1.7"}, {"version", 1}, {"metadata", metadata}})
        .Format();
}

} // namespace Kelm::Workbench
