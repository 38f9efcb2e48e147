/*
 * Turns the project's vulnerability list into a VEX document that links into the SBOM. WriteVex
 * drives the step: it loads both JSON files, has TVexBuilder match the entries of "affects" to
 * components, writes the result and reports what did not match. The builder first collects the
 * bom-refs and split purls of the SBOM, then resolves the vulnerabilities one by one against them.
 * The SBOM must be on disk before WriteVex runs, since the links are made of its serial number,
 * version and bom-refs.
 */
#include "sbom/engine/generation/SBOM.Vex.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Urls.h"
#include "sbom/engine/generation/GenerationGaps.h"
#include "sbom/engine/generation/Tools.SBOMMerge.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/newfile/OptionalMembers.h"
#include "sbom/engine/newfile/Tools.NewFile.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

struct TPurlParts
{
    std::string Base; ///< With its scheme and type in lower case.
    std::string Version;
};

TPurlParts SplitPurl(std::string_view APurl)
{
    auto text = TrimView(APurl);
    text = text.substr(0, text.find_first_of("#?"));
    const auto base = text.substr(0, text.find('@'));
    const auto type = base.substr(0, base.find('/'));
    // Without "@" the base is the whole text. std::min then keeps the start at the end of the
    // text, as substr raises beyond it, and the version is empty.
    return {LowerCase(type).append(base.substr(type.size())),
            std::string(text.substr(std::min(base.size() + 1, text.size())))};
}

// Good for one document: Build runs on an rvalue only and moves FResult out. The SBOM is held by
// reference and must outlive the builder.
class TVexBuilder
{
public:
    explicit TVexBuilder(const TJson& ASbom) : FSbom(ASbom)
    {
        // Components without a bom-ref are skipped, since no link could name them. MatchTargets
        // relies on this: an empty reference equals no target.
        for (const auto* component : AllComponentsOf(ASbom))
            if (const auto& ref = (*component)["bom-ref"].Text(); !ref.empty())
                FTargets.push_back({ref, SplitPurl((*component)["purl"].Text())});
    }

    TVexBuildResult Build(const TJson& ASource, std::string_view ATimestamp) &&
    {
        // Empty when the serial number is not valid. Raising here means that ResolveAffects can
        // build its links without checking them again.
        const auto link = BomLinkOf(FSbom);
        if (link.empty())
            throw Exception(std::string(LogLines::VexNoSerialNumber.English));
        const auto& listed = ASource["vulnerabilities"];
        if (!listed.IsArray())
            throw Exception(std::string(LogLines::VexNoVulnerabilities.English));

        FResult.Document = NewCycloneDxRoot(ATimestamp, "build");
        AddExternalRefs(FResult.Document, {{"bom", link}});
        auto& written = EnsureArray(FResult.Document, "vulnerabilities");
        for (size_t index = 0; index < listed.Count(); ++index) {
            const auto label = VulnerabilityLabel(listed[index], index);
            // One matching entry keeps a vulnerability in the document; its entries that match
            // nothing are still recorded as unresolved.
            if (const auto affects = ResolveAffects(listed[index], label); affects.Count() > 0)
                written.Append(WithAffects(listed[index], affects));
            else
                FResult.Omitted.push_back(label);
        }
        return std::move(FResult);
    }

private:
    struct TVexTarget
    {
        std::string BomRef;
        TPurlParts Purl;
    };

    static std::string VulnerabilityLabel(const TJson& AVulnerability, size_t AIndex)
    {
        for (const auto* name : {"id", "bom-ref"})
            if (const auto& label = AVulnerability[name].Text(); !label.empty())
                return label;
        return fmt::format("vulnerabilities[{}]", AIndex);
    }

    // Keeps the order of the members and puts the resolved list where the old one stood. Build
    // calls it only with a list that is not empty, so the source does have an "affects" to
    // replace.
    static TJson WithAffects(const TJson& AVulnerability, const TJson& AAffects)
    {
        auto copy = TJson::Object();
        for (const auto& [name, value] : AVulnerability.Members())
            if (name == "affects")
                copy.Set(name, AAffects);
            else
                copy.Add(name, value);
        return copy;
    }

    TStringArray MatchTargets(std::string_view ARef) const
    {
        auto ref = TrimView(ARef);
        // A link that was copied from an earlier VEX document names an earlier serial number.
        if (StartsWithText(ref, "urn:cdx:"))
            ref = Contains(ref, "#") ? ref.substr(ref.find('#') + 1) : std::string_view();
        const auto purl = StartsWithText(ref, "pkg:") ? std::optional(SplitPurl(ref)) : std::nullopt;

        TStringArray refs;
        for (const auto& target : FTargets) {
            const bool byPurl = purl && purl->Base == target.Purl.Base &&
                                (purl->Version.empty() || purl->Version == target.Purl.Version);
            if ((byPurl || target.BomRef == ref) && std::ranges::count(refs, target.BomRef) == 0)
                refs.push_back(target.BomRef);
        }
        return refs;
    }

    TJson ResolveAffects(const TJson& AVulnerability, const std::string& ALabel)
    {
        auto resolved = TJson::Array();
        const auto& entries = AVulnerability["affects"].Items();
        if (entries.empty())
            FResult.Unresolved.push_back(
                {ALabel, "",
                 std::string(
                     (AVulnerability.IsObject() ? LogLines::VexNoAffects : LogLines::VexEntryNoObject).English)});

        for (const auto& entry : entries) {
            const auto& ref = entry["ref"].Text();
            const auto targets = MatchTargets(ref);
            if (targets.empty())
                FResult.Unresolved.push_back({ALabel, ref,
                                              std::string((!entry.IsObject() ? LogLines::VexAffectsEntryNoObject
                                                           : ref.empty()     ? LogLines::VexAffectsEntryNoRef
                                                                             : LogLines::VexAffectsNoComponent)
                                                              .English)});
            // An entry that matches two components becomes two links, each with the entry's other
            // members; only "ref" is replaced.
            for (const auto& target : targets) {
                auto link = TJson::Object({{"ref", BomLinkOf(FSbom, target)}});
                for (const auto& [name, value] : entry.Members())
                    if (name != "ref")
                        link.Add(name, value);
                resolved.Append(std::move(link));
            }
        }
        return resolved;
    }

    const TJson& FSbom;
    std::vector<TVexTarget> FTargets;
    TVexBuildResult FResult;
};

// Catches what the deletion raises, because WriteVex also calls this from its own catch block,
// where an exception would leave the step and reach the caller.
void RemoveOutdatedVex(const std::string& AFile, const std::string& AReason)
{
    try {
        if (FileExists(AFile) && DeleteFile(AFile))
            LOG.Log(Format(LogLines::VEXDocumentRemovedItReferred.English, AFile, AReason));
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::TheVEXDocumentRefersTo.English, AFile, error.what()), llWarning);
    }
}

// Omitted vulnerabilities get a log line but no gap of their own: each has left at least one
// unresolved record, and that already becomes a gap.
void ReportUnresolved(const TVexBuildResult& AResult, TGenerationGaps& AGaps)
{
    for (const auto& [label, ref, reason] : AResult.Unresolved) {
        LOG.Log(ref.empty() ? Format(LogLines::VEX.English, label, reason)
                            : Format(LogLines::VEXAt.English, label, reason, ref),
                llWarning);
        AGaps.AddGap(GapVexUnresolved, ref.empty() ? label : ref, label + ": " + reason);
    }
    if (!AResult.Omitted.empty())
        LOG.Log(Format(LogLines::VEXLeftOutTheyAffect.English, Join(AResult.Omitted, ", ")), llWarning);
}

} // namespace

std::string VexSourceFileName(std::string_view AProjectFile)
{
    return ResolvePathCase(ChangeFileExt(AProjectFile, ".vex-source.json"));
}

std::string VexFileName(std::string_view ASbomFile)
{
    return ResolvePathCase(SiblingFileName(ASbomFile, ".vex.json"));
}

TVexBuildResult BuildVexDocument(const TJson& AVexSource, const TJson& ASbom, std::string_view ATimestamp)
{
    return TVexBuilder(ASbom).Build(AVexSource, ATimestamp);
}

void WriteVex(const std::string& AProjectFile, const std::string& ASbomFile, std::string_view ATimestamp,
              TGenerationGaps& AGaps)
{
    const auto sourceFile = VexSourceFileName(AProjectFile);
    const auto target = VexFileName(ASbomFile);
    // A project without a list is a normal case, so it adds no gap.
    if (!FileExists(sourceFile))
        return RemoveOutdatedVex(target, Format(LogLines::NoVexFile.English, sourceFile));
    try {
        const auto source = LoadJsonObject(sourceFile);
        if (!source)
            throw EJSONException(Format(LogLines::IsNoJsonObject.English, sourceFile));
        // An SBOM that yields no JSON object is replaced by an empty value. That has no serial
        // number, so the build raises and the catch block below deals with it.
        auto result = BuildVexDocument(*source, LoadJsonObject(ASbomFile).value_or(TJson()), ATimestamp);
        StripAndLogUrls(result.Document, "VEX: ");
        WriteJsonFileAtomic(target, result.Document);
        // Comes after the write, so that a failed write leaves the one gap for the whole document
        // and none for single entries.
        ReportUnresolved(result, AGaps);
        LOG.Log(Format(LogLines::VEXWrittenVulnerabilitiesFrom.English, target,
                       result.Document["vulnerabilities"].Count(), sourceFile));
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::VEXNOTWritten.English, sourceFile, error.what()), llError);
        AGaps.AddGap(GapVexNotWritten, ExtractFileName(sourceFile), error.what());
        RemoveOutdatedVex(target, std::string(LogLines::VexFileUnusable.English));
    }
}

} // namespace Kelm::Sbom
