/*
 * Answers option and configuration calls from the project's XML, through a TConfigurationTree that
 * is built anew for each use. Reads follow the chain of the active configuration and platform. A
 * write goes to the element that decides the value on that chain, or to the base configuration
 * when none does. Two things outlive a call: the record of made groups, which each tree is given,
 * and the configuration nodes, which are created on first request and then kept.
 */
#include "workbench/configurations/ProjectOptions.h"

#include "platform/runtime/Format.h"
#include "workbench/configurations/BuildEvents.h"
#include "workbench/configurations/Evaluation.h"
#include "workbench/configurations/PlatformList.h"
#include "workbench/core/Texts.h"
#include "workbench/projects/Project.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

constexpr char TargetExtensionOption[] = "TargetExtension";

/// The name becomes part of conditions and, through $(Config), of paths.
bool IsUsableConfigurationName(const std::string& AName)
{
    // A space within the name is allowed, at either end it is not: "My Build" passes, " Debug" and
    // "A|B" fail.
    return !AName.empty() && AName == Trim(AName) && AName.find_first_of(R"('"$%@;<>()&*?|\/:)") == std::string::npos &&
           std::ranges::none_of(AName, [](char c) { return c != ' ' && IsBlank(c); });
}

} // namespace

void AddStandardConfigurations(const TXmlElement& ARoot)
{
    const TConfigurationTree tree(ARoot);
    const auto debug = tree.Add("Debug", BaseKey);
    const auto release = tree.Add("Release", BaseKey);
    tree.SetActive(debug.Name);
    tree.SetActivePlatform(tree.ActivePlatform());
    // Both configurations inherit this one text from the base, and the macros keep their output
    // apart: Debug on Win32 gives .\Win32\Debug.
    for (const auto* folder : {"DCC_ExeOutput", "DCC_DcuOutput"})
        tree.SetOwnValue({BaseKey}, folder, R"(.\$(Platform)\$(Config))");
    // The reference to the property itself keeps the inherited defines: with "A;B" from the base,
    // Debug gets "DEBUG;A;B".
    tree.SetOwnValue({debug.Key}, "DCC_Define", "DEBUG;$(DCC_Define)");
    tree.SetOwnValue({debug.Key}, "DCC_Optimize", "false");
    tree.SetOwnValue({release.Key}, "DCC_Define", "RELEASE;$(DCC_Define)");
    tree.SetOwnValue({release.Key}, "DCC_DebugInformation", "0");
}

// The record of made groups describes the XML before a reload, so the hook empties it. FReloaded
// is declared after FMadeGroups and is therefore destroyed first, while the record still exists.
TProjectOptions::TProjectOptions(TProject& AProject)
    : TProjectPart(AProject), FProject(AProject),
      FReloaded(AProject.OnReloaded.Connect([this] { FMadeGroups.Clear(); }))
{}

TConfigurationTree TProjectOptions::Tree() const
{
    // Every tree gets the same record, so a group added through one short-lived tree is known to
    // the next.
    return TConfigurationTree(FProject.Xml(), &FMadeGroups);
}

TChain TProjectOptions::ActiveChain() const
{
    return Tree().IdeChain({Tree().Active().Key, Tree().ActivePlatform()});
}

TBuildConfiguration& TProjectOptions::Node(const TNodeId& AId) const
{
    // Constructs a node only for a new key. A map does not move its elements and no method here
    // erases one, so the reference stays valid as long as this object.
    return FNodes.try_emplace(AId.Key(), FProject, AId).first->second;
}

std::optional<std::string> TProjectOptions::GetOptionValue(const std::string& AName) const
{
    if (SameText(AName, TargetExtensionOption))
        return Evaluate(FProject).Target.Extension;
    const auto chain = ActiveChain();
    // An option that no element on the chain decides gives no value, which differs from one that
    // is set to an empty text.
    return Tree().DecidingElement(chain, AName) ? std::optional(Tree().ValueAlong(chain, AName)) : std::nullopt;
}

void TProjectOptions::SetOptionValue(const std::string& AName, const std::string& AValue)
{
    const auto element = Tree().DecidingElement(ActiveChain(), AName);
    if (!element) {
        Node({BaseKey}).SetValue(AName, AValue);
    } else if (element.Text() != AValue) {
        // Changes the element that is in force. If Debug sets an option itself, a new value in the
        // base would stay hidden behind it while Debug is active. An equal text does not get here,
        // so the project is not marked as modified for it.
        Tree().WriteReadable(element, {BaseKey}, AName, AValue, TPlatformList(FProject.Xml()).Targetable());
        RewriteResolvedCopies(FProject.Xml(), AName);
        FProject.MarkModified();
    }
}

TStringArray TProjectOptions::GetOptionNames() const
{
    auto properties = Tree().ProjectProperties();
    for (const auto& node : ActiveChain())
        std::ranges::copy(Tree().OwnProperties(node), std::back_inserter(properties));
    // Starts the list because its value is computed and need not stand in the file. A name that
    // several nodes set is added once, as the first one spells it.
    TStringArray names{TargetExtensionOption};
    for (const auto& property : properties)
        if (!IndexOfText(names, property.Name()))
            names.push_back(property.Name());
    return names;
}

std::string TProjectOptions::GetTargetName() const
{
    return Evaluate(FProject).Target.File;
}

TRef<IOTABuildConfiguration> TProjectOptions::GetConfiguration(int AIndex) const
{
    const auto all = Tree().Configurations();
    // A negative index becomes a huge unsigned number, so the one comparison below rejects it as
    // well.
    const auto index = static_cast<std::size_t>(AIndex);
    return index < all.size() ? &Node({all[index].Key}) : nullptr;
}

TConfigurationInfo TProjectOptions::Require(const IOTABuildConfiguration& AConfiguration) const
{
    if (auto found = Tree().FindByName(AConfiguration.GetName()))
        return *found;
    throw TrError<EArgumentException>("The project has no configuration \"%s\".",
                                      "Das Projekt hat keine Konfiguration \"%s\".", AConfiguration.GetName());
}

void TProjectOptions::SetActiveConfiguration(IOTABuildConfiguration& AConfiguration)
{
    Tree().SetActive(Require(AConfiguration).Name);
    FProject.OnSelectionChanged.Emit();
}

TRef<IOTABuildConfiguration> TProjectOptions::AddConfiguration(const std::string& AName,
                                                               IOTABuildConfiguration& AParent)
{
    if (!IsUsableConfigurationName(AName) || Tree().FindByName(AName))
        throw TrError<EArgumentException>("\"%s\" cannot be the name of a new configuration.",
                                          "\"%s\" kann nicht der Name einer neuen Konfiguration sein.", AName);
    // Require throws for a parent that the project lacks before Add runs, so a failed call leaves
    // the tree as it was.
    const auto added = Tree().Add(AName, Require(AParent).Key);
    FProject.MarkModified();
    return &Node({added.Key});
}

void TProjectOptions::RemoveConfiguration(const std::string& AName)
{
    const auto configuration = Tree().FindByName(AName);
    // The base has no parent key and cannot be removed. A configuration with children stays too,
    // or they would refer to a parent that is gone. Both cases, like an unknown name, return
    // silently.
    if (!configuration || configuration->ParentKey.empty() || Node({configuration->Key}).GetChildCount() > 0)
        return;
    // Must be read before the removal, after which the active configuration can no longer have
    // this key.
    const bool wasActive = Tree().Active().Key == configuration->Key;
    RemoveResolvedCopies(FProject.Xml(), configuration->Name);
    Tree().Remove(*configuration, TPlatformList(FProject.Xml()).Targetable());
    // Stores the configuration that the tree now reports as active and tells the listeners that
    // the selection changed.
    if (wasActive)
        SetActiveConfiguration(*GetActiveConfiguration());
    FProject.MarkModified();
}

} // namespace Kelm::Workbench
