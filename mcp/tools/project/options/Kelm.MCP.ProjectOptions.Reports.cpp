/*
 * Describes option values as JSON, from the chains and copies that the evaluation code supplies.
 * OptionReport covers one option at one node and passes versions on to VersionOptionReport, since
 * a version is made of several properties. VersionReport and ResolvedCopyReport let ForEachBuild
 * walk the configurations and platforms, and append one entry for each build. The IDE's view is
 * added only where it differs from the build's. All of this only reads the project.
 */
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Reports.h"

#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Values.h"
#include "platform/pascal/KeyLists.h"

namespace Kelm::Mcp {

namespace {

/// Both statements of a version.
struct TVersionView
{
    // The two texts are taken from the key block as they stand, not normalized, so comparisons see
    // their exact spelling.
    TVersionView(std::string ANumbers, std::string_view AKeys)
        : Numbers(std::move(ANumbers)), File(Pascal::KeyListValue(AKeys, FileVersionKey)),
          Product(Pascal::KeyListValue(AKeys, ProductVersionKey))
    {}

    TJson AddedTo(TJson AJson) const
    {
        return AJson.Add("value", Numbers).Add("fileVersion", File).Add("productVersion", Product);
    }

    std::string Numbers;
    std::string File;
    std::string Product;
};

TJson VersionOptionReport(const TMSBuildChain& AChain, const TMcpProjectOption& AOption)
{
    const auto& leaf = *AChain.back().Node;
    const auto keys = VersionKeysAlongChain(AChain);
    const TVersionView built(VersionAlongChain(AChain), keys);
    // Narrowed to the properties that the last node sets itself. For a version "locallySet" is
    // therefore a list of names, where other options report a plain true or false.
    auto own = OptionPropertyNames(AOption);
    std::erase_if(own, [&](const std::string& AProperty) { return !leaf.PropertyExists(AProperty); });

    auto report = built.AddedTo(TJson::Object({{"kind", "version"}}));
    report.Add("locallySet", TJson::ArrayOf(own));
    if (const auto mismatch = VersionKeysMismatchText(built.Numbers, keys); !mismatch.empty())
        report.Add("inconsistency", mismatch);
    // The same view through the IDE's inheritance, which can differ from the chain: the IDE also
    // lets the platform node of a configuration in between contribute.
    const TVersionView shown(NodeVersionText(leaf), leaf.GetValue(VersionKeysProperty));
    if (shown.Numbers != built.Numbers || !SameText(shown.File, built.File) || !SameText(shown.Product, built.Product))
        report.Add("ideShows", shown.AddedTo(TJson::Object()));
    return report;
}

TJson CopyDetail(const TMcpProjectOption& AOption, const std::optional<std::string>& ACopy,
                 const std::string& AFromNodes)
{
    // "value" is the copy as saved, while "fromNodes" is in comparable form, with event commands
    // joined by "&&". Without a copy there is nothing to contradict the nodes, so "matches" is
    // true.
    auto detail = TJson::Object({{"present", ACopy.has_value()}});
    if (ACopy)
        detail.Add("value", *ACopy);
    return detail.Add("fromNodes", NormalizeForComparison(AOption, AFromNodes))
        .Add("matches", !ACopy || ResolvedValuesMatch(AOption, *ACopy, AFromNodes));
}

void AddOrigin(TJson& AReport, const TMSBuildChain& AChain, const TMcpProjectOption& AOption)
{
    const auto& leaf = *AChain.back().Node;
    const std::string property = AOption.MSBuildProperty;
    // "inherited" is the fold stopped one step before the last node. A chain always has a step, so
    // the subtraction cannot wrap; if it has just one, the count is 0 and an option other than an
    // event gets the base's InheritedValue.
    AReport.Add("own", leaf.GetOwnValue(property))
        .Add("inherited", AOption.IdeOnly ? leaf.InheritedValue(property)
                                          : ResolveOptionAlongChain(AChain, AChain.size() - 1, AOption))
        .Add("merged", leaf.GetMerged(property))
        .Add("locallySet", leaf.PropertyExists(property));
    // Whether the listed packages are linked at run time depends on a second option, evaluated
    // along the same chain. FindProjectOption has to know that name, because its result is
    // dereferenced directly.
    if (property == "DCC_UsePackage")
        AReport.Add("linkedAtRuntime",
                    SameText(EffectiveOptionValue(AChain, *FindProjectOption("linkWithRuntimePackages")), "true"));
}

void AddIdeView(TJson& AReport, const IOTABuildConfiguration& ALeaf, const TMcpProjectOption& AOption,
                const std::string& AFromNodes)
{
    const std::string property = AOption.MSBuildProperty;
    const auto shown = ALeaf.GetValue(property);
    // For such an option the report's value already is the IDE's, so there is no difference to
    // show. Options with a copy are compared in normalized form, which keeps mere line breaks in
    // an event from being reported as one.
    if (AOption.IdeOnly)
        AReport.Add("readBy",
                    "IDE - MSBuild does not read " + property + R"(; "value" is what the IDE hands to the debugger)");
    else if (AOption.ResolvedCopy ? !ResolvedValuesMatch(AOption, shown, AFromNodes) : !SameText(shown, AFromNodes))
        AReport.Add("ideShows", shown);
}

TJson KeyEntries(std::string_view ABlock)
{
    auto entries = TJson::Object();
    // Items without a key are left out, as they have no name to be reported under.
    for (const auto& entry : Pascal::KeyListItems(ABlock))
        if (const auto key = Pascal::KeyListKey(entry); !key.empty())
            entries.Add(key, Pascal::KeyListValue(ABlock, key));
    return entries;
}

using TBuildVisitor = std::function<void(IOTABuildConfiguration& AConfiguration, const std::string& APlatform)>;

/// A write to a platform node reaches that build only; one to a configuration, all builds at and below it.
void ForEachBuild(IOTABuildConfiguration& ANode, std::string_view APlatform, const TBuildVisitor& AVisit)
{
    // A given platform ends the walk at this node. With a blank one, a base that has Win32 and
    // Win64 and a child Release yields both base builds first, then those of Release and of
    // whatever is below it.
    if (!APlatform.empty())
        return AVisit(ANode, std::string(APlatform));
    for (const auto& platform : ANode.GetPlatforms())
        AVisit(ANode, platform);
    for (const auto& child : ChildConfigurations(ANode))
        ForEachBuild(*child, APlatform, AVisit);
}

TJson BuildEntry(const IOTABuildConfiguration& AConfiguration, const std::string& APlatform)
{
    return TJson::Object({{"config", AConfiguration.GetName()}, {"platform", APlatform}});
}

} // namespace

TJson OptionReport(IOTABuildConfiguration& ANode, std::string_view APlatform, const TMcpProjectOption& AOption,
                   const TResolvedCopies& ACopies)
{
    const auto chain = BuildMSBuildChain(ANode, APlatform);
    if (AOption.Kind == okVersion)
        return VersionOptionReport(chain, AOption);

    // The last step is the platform node if there is one, else the configuration itself. "own",
    // "merged" and "locallySet" speak of that node, which need not be ANode.
    const auto& leaf = *chain.back().Node;
    // Kept apart from the copy: "value" prefers the copy, while the comparison, the IDE view and
    // the entries are based on what the nodes say.
    const auto fromNodes = EffectiveOptionValue(chain, AOption);
    const auto copy = TryGetResolvedCopy(ACopies, ANode, APlatform, AOption);
    auto report = TJson::Object({{"msbuildProperty", AOption.MSBuildProperty},
                                 {"kind", OptionKindName(AOption.Kind)},
                                 {"value", copy.value_or(fromNodes)}});
    if (HasResolvedCopySlot(ANode, APlatform, AOption))
        report.Add("resolvedCopy", CopyDetail(AOption, copy, fromNodes));
    AddOrigin(report, chain, AOption);
    AddIdeView(report, leaf, AOption, fromNodes);
    if (!AOption.AllowedValues.empty())
        report.Add("allowedValues", TJson::ArrayOf(AllowedValueList(AOption)));
    if (AOption.Kind == okKeyValue)
        report.Add("entries", KeyEntries(fromNodes));
    if (AOption.Kind == okList)
        report.Add("ownValues", TJson::ArrayOf(ReadOwnListValues(leaf, AOption.MSBuildProperty)));
    return report;
}

TJson VersionReport(IOTABuildConfiguration& ANode, std::string_view APlatform, std::string_view AExpected)
{
    auto builds = TJson::Array();
    ForEachBuild(ANode, APlatform, [&](IOTABuildConfiguration& AConfiguration, const std::string& ABuildPlatform) {
        const auto chain = BuildMSBuildChain(AConfiguration, ABuildPlatform);
        const TVersionView built(VersionAlongChain(chain), VersionKeysAlongChain(chain));
        const auto expected = AExpected.empty() ? built.Numbers : NormalizeVersionText(AExpected);
        // Texts are compared exactly, so a file version "1.0" does not match the numbers 1.0.0.0.
        const bool matches = built.Numbers == expected && built.File == expected && built.Product == expected;
        builds.Append(built.AddedTo(BuildEntry(AConfiguration, ABuildPlatform)).Add("matches", matches));
    });
    return builds;
}

TJson ResolvedCopyReport(IOTABuildConfiguration& ANode, std::string_view APlatform, const TMcpProjectOption& AOption,
                         const TResolvedCopies& ACopies)
{
    auto builds = TJson::Array();
    // The copy and the nodes are evaluated separately for each build, because a copy belongs to
    // one pair of configuration and platform. A build without a copy is still listed, and counts
    // as matching.
    const auto check = [&](IOTABuildConfiguration& AConfiguration, const std::string& ABuildPlatform) {
        const auto fromNodes = EffectiveOptionValue(BuildMSBuildChain(AConfiguration, ABuildPlatform), AOption);
        const auto copy = TryGetResolvedCopy(ACopies, AConfiguration, ABuildPlatform, AOption);
        builds.Append(BuildEntry(AConfiguration, ABuildPlatform)
                          .Add("value", copy.value_or(fromNodes))
                          .Add("fromNodes", NormalizeForComparison(AOption, fromNodes))
                          .Add("resolvedCopy", copy ? TJson(*copy) : TJson())
                          .Add("matches", !copy || ResolvedValuesMatch(AOption, *copy, fromNodes)));
    };
    // The base has no copies of its own.
    for (const auto& start : ANode.GetParent() ? std::vector<TConfigNode>{&ANode} : ChildConfigurations(ANode))
        ForEachBuild(*start, APlatform, check);
    return builds;
}

} // namespace Kelm::Mcp
