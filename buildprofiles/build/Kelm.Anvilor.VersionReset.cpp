/*
 * BuildResetModel turns the IDE's nodes into plain data, TVersionResetPlanner works out the new
 * values on that data, and only ApplyResetPlan writes to the IDE. TModelView resolves a cell in
 * the model by the same order and substitution that OptionsChain and ChainValue describe for the
 * real nodes; the final comparison of planned and read-back versions rests on that agreement.
 * Within the planner, the numbers of all affected nodes are cleared before any VerInfo_Keys text
 * is rewritten, because the texts are derived from the resolved numbers. A plan holds names and
 * not node pointers, so applying it looks each node up again and throws when one is gone.
 */
#include "Kelm.Anvilor.VersionReset.h"

#include "buildprofiles/build/Kelm.Anvilor.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/pascal/KeyLists.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

#include <cctype>
#include <functional>

namespace Kelm::Anvilor {

using Pascal::KeyListItems;
using Pascal::KeyListItemValue;
using Pascal::KeyListKey;
using Pascal::KeyListValue;
using Pascal::SetKeyListValue;

namespace {

// The position in this array is also the index into TResetValues. The four number parts must stay
// first and in this order, since Numbers and the clearing loop in Plan run over indexes 0 to 3.
constexpr std::array<std::string_view, ResetKeyCount> ResetKeys = {"VerInfo_MajorVer", "VerInfo_MinorVer",
                                                                   "VerInfo_Release", "VerInfo_Build", "VerInfo_Keys"};
constexpr int BuildKey = 3;
constexpr int KeysKey = 4;

using TNodes = std::vector<TResetNode>;
using TNodeChain = std::vector<const TResetNode*>;

// Both sides of the comparison in AdjustKeys are split and joined the same way, so that the
// entries are compared and not the raw text of the lists.
std::string NormalForm(std::string_view AKeys)
{
    return Join(KeyListItems(AKeys), ";");
}

// Configurations and defaults come from the model, but the nodes are passed in, so the same code
// resolves a cell before the reset (the model's nodes) and after it (the planner's copy). It keeps
// only a reference, so the model must outlive it.
class TModelView
{
public:
    explicit TModelView(const TResetModel& AModel) : FModel(AModel) {}

    const TResetConfig* FindConfig(std::string_view AName) const
    {
        for (const auto& config : FModel.Configs)
            if (SameText(config.Name, Trim(AName)))
                return &config;
        return nullptr;
    }

    // A blank platform finds the configuration's own node. The result points into ANodes and is
    // valid only as long as that vector does not grow or move; null means that there is no such
    // node.
    static const TResetNode* FindNode(const TNodes& ANodes, std::string_view AConfig, std::string_view APlatform)
    {
        for (const auto& node : ANodes)
            if (SameText(node.Config, AConfig) && SameText(Trim(node.Platform), Trim(APlatform)))
                return &node;
        return nullptr;
    }

    /// From the base down to the configuration.
    std::vector<const TResetConfig*> Ancestry(std::string_view AConfig) const
    {
        std::vector<const TResetConfig*> lineage;
        // The size check ends the walk when parents form a ring: with three configurations it
        // stops at four entries at the latest. A parent name that matches no configuration ends it
        // too, and an unknown start gives an empty list.
        for (const auto* config = FindConfig(AConfig); config && lineage.size() <= FModel.Configs.size();) {
            lineage.insert(lineage.begin(), config);
            if (Trim(config->Parent).empty())
                break;
            config = FindConfig(config->Parent);
        }
        return lineage;
    }

    // For Base > Release > Store on Win64 the chain is Base, Base/Win64, Release, Store,
    // Store/Win64. The platform node of Release, in the middle, does not take part. Nodes that do
    // not exist are skipped.
    TNodeChain Chain(const TNodes& ANodes, std::string_view AConfig, std::string_view APlatform) const
    {
        TNodeChain chain;
        const auto add = [&](const TResetNode* ANode) {
            if (ANode)
                chain.push_back(ANode);
        };
        const auto lineage = Ancestry(AConfig);
        const bool withPlatform = !Trim(APlatform).empty();
        for (size_t index = 0; index < lineage.size(); ++index) {
            add(FindNode(ANodes, lineage[index]->Name, ""));
            if (index == 0 && withPlatform)
                add(FindNode(ANodes, lineage[index]->Name, APlatform));
        }
        // With the base alone, its platform node was already added in the loop, so it must not be
        // added a second time here.
        if (lineage.size() > 1 && withPlatform)
            add(FindNode(ANodes, lineage.back()->Name, APlatform));
        return chain;
    }

    // Walks from the base to the most specific node. An own value replaces what came before unless
    // it refers to the key itself: "A=1" followed by "$(VerInfo_Keys);B=2" gives "A=1;B=2".
    std::string Value(const TNodeChain& AChain, int AKey) const
    {
        const auto reference = PropertyReference(ResetKeys[static_cast<size_t>(AKey)]);
        std::string text;
        bool any = false;
        for (const auto* node : AChain)
            if (const auto& own = node->Values[static_cast<size_t>(AKey)]; own.Exists) {
                text = ReplaceAllText(own.Value, reference, text);
                any = true;
            }
        // An own value that is empty still counts as a value; the default applies only when no
        // node of the chain has one.
        return any ? text : FModel.Defaults[static_cast<size_t>(AKey)].Value;
    }

    std::string Numbers(const TNodeChain& AChain) const
    {
        TStringList parts;
        for (int key = 0; key < 4; ++key)
            parts.push_back(std::to_string(VersionPartValue(Value(AChain, key))));
        return Join(parts, ".");
    }

    TResetCellVersion CellVersion(const TNodes& ANodes, std::string_view AConfig, std::string_view APlatform) const
    {
        const auto chain = Chain(ANodes, AConfig, APlatform);
        const auto keys = Value(chain, KeysKey);
        return {Numbers(chain), Trim(KeyListValue(keys, "FileVersion")), Trim(KeyListValue(keys, "ProductVersion"))};
    }

    /// The configurations derived from this one, all generations, each child followed by its own descendants.
    void Descendants(const std::string& AConfig, std::vector<std::string>& AResult) const
    {
        // A name already in the result is not entered again, which also ends the recursion when
        // parents form a ring. A parent comes before its own children, and NodesToReset needs that
        // order.
        for (const auto& config : FModel.Configs)
            if (SameText(config.Parent, AConfig) && !IndexOfText(AResult, config.Name)) {
                AResult.push_back(config.Name);
                Descendants(config.Name, AResult);
            }
    }

    std::vector<TResetNode*> PlatformNodes(TNodes& ANodes, std::string_view AConfig) const
    {
        std::vector<TResetNode*> nodes;
        for (auto& node : ANodes)
            if (SameText(node.Config, AConfig) && !node.Platform.empty())
                nodes.push_back(&node);
        return nodes;
    }

    const TResetModel& Model() const { return FModel; }

private:
    const TResetModel& FModel;
};

// FModel stays as it was read and FNodes takes the edits, so a value from before the reset can be
// looked up at any point of the planning.
class TVersionResetPlanner
{
public:
    explicit TVersionResetPlanner(const TResetModel& AModel) : FModel(AModel), FView(FModel) {}

    TResetPlan Plan(std::string_view ATarget, bool AResetPlatformBuild)
    {
        const auto* target = FView.FindConfig(ATarget);
        if (!target)
            throw EAnvilorError(
                Loc::FormatBoth("Reset.NoConfiguration", "The project has no configuration \"%s\".", Trim(ATarget)));
        // Takes the configuration's own spelling instead of the caller's, because the later
        // comparisons with FTarget are exact.
        FTarget = target->Name;
        FNodes = FModel.Nodes;
        TResetPlan plan{.Target = FTarget};
        // A cell is listed for the target and everything derived from it, on each platform. The
        // base is never listed, not even when it is the target. After stays empty until the nodes
        // have their final values.
        for (const auto& config : FModel.Configs) {
            if (Trim(config.Parent).empty())
                continue;
            const auto lineage = FView.Ancestry(config.Name);
            if (std::ranges::none_of(lineage, [&](const TResetConfig* AConfig) { return AConfig->Name == FTarget; }))
                continue;
            for (const auto& platform : FModel.Platforms)
                plan.Cells.push_back(
                    {config.Name, platform, FView.CellVersion(FModel.Nodes, config.Name, platform), {}});
        }

        // These pointers lead into FNodes, so nothing may be added to or removed from FNodes while
        // they are in use.
        const auto nodes = NodesToReset();
        for (auto* node : nodes)
            for (int key = 0; key < 4; ++key)
                if (node->Platform.empty() || key != BuildKey || AResetPlatformBuild)
                    node->Values[static_cast<size_t>(key)] = {};
        // This needs a pass of its own: AdjustKeys resolves numbers along the chain and would pick
        // up old ones from nodes not yet cleared.
        for (auto* node : nodes)
            AdjustKeys(*node);

        CollectChanges(FTarget, plan);
        for (auto& cell : plan.Cells)
            cell.After = FView.CellVersion(FNodes, cell.Config, cell.Platform);
        return plan;
    }

private:
    TResetNode* Node(std::string_view AConfig, std::string_view APlatform)
    {
        // The cast is legitimate because the node found is an element of FNodes, which is not
        // const.
        return const_cast<TResetNode*>(TModelView::FindNode(FNodes, AConfig, APlatform));
    }

    // The order puts each node after those it inherits from: the target's platform nodes, the
    // derived configurations from parent to child, then their platform nodes. AdjustKeys thus
    // reads inherited texts that are already adjusted. The target's configuration node is not
    // collected, as it is the source of the version.
    std::vector<TResetNode*> NodesToReset()
    {
        auto nodes = FView.PlatformNodes(FNodes, FTarget);
        std::vector<std::string> derived;
        FView.Descendants(FTarget, derived);
        for (const auto& config : derived)
            if (auto* node = Node(config, ""))
                nodes.push_back(node);
        for (const auto& config : derived)
            for (auto* node : FView.PlatformNodes(FNodes, config))
                nodes.push_back(node);
        return nodes;
    }

    // Brings the version texts inside an own VerInfo_Keys in line with the numbers the node now
    // resolves to, and drops the whole value when it then says the same as the inherited one.
    void AdjustKeys(TResetNode& ANode)
    {
        auto& own = ANode.Values[KeysKey];
        if (!own.Exists)
            return;
        const auto chain = FView.Chain(FNodes, ANode.Config, ANode.Platform);
        // Without a parent there is nothing to inherit, and unless the node is the last of its
        // chain, the parent chain below would not be its own.
        if (chain.size() < 2 || chain.back() != &ANode)
            return;
        const auto numbers = FView.Numbers(chain);
        const TNodeChain parentChain(chain.begin(), std::prev(chain.end()));
        const auto inherited = FView.Value(parentChain, KeysKey);
        const auto before = FView.Numbers(FView.Chain(FModel.Nodes, ANode.Config, ANode.Platform));
        auto text = TextsFollowingVersion(own.Value, before, numbers);
        if (!Trim(KeyListValue(text, "FileVersion")).empty())
            text = SetKeyListValue(text, "FileVersion", numbers);
        if (!Trim(KeyListValue(text, "ProductVersion")).empty()) {
            const auto parentProduct = Trim(KeyListValue(inherited, "ProductVersion"));
            const bool follows = parentProduct.empty() ||
                                 SameText(parentProduct, Trim(KeyListValue(inherited, "FileVersion"))) ||
                                 SameText(parentProduct, FView.Numbers(parentChain));
            text = SetKeyListValue(text, "ProductVersion", follows ? numbers : parentProduct);
        }
        if (NormalForm(text) == NormalForm(inherited))
            own = {};
        else if (text != own.Value)
            own.Value = text;
    }

    /// A text that a profile filled with the version, as "{project} {version}" in Comments, would show the old one
    /// beside the new numbers of a plain build; it takes them too. The two version entries have rules of their own.
    static std::string TextsFollowingVersion(const std::string& AKeys, const std::string& ABefore,
                                             const std::string& AAfter)
    {
        if (ABefore == AAfter)
            return AKeys;
        auto text = AKeys;
        // The loop reads the entries of the unchanged AKeys while the replacements go into text,
        // so an edit does not disturb the iteration.
        for (const auto& item : KeyListItems(AKeys)) {
            const auto key = KeyListKey(item);
            if (SameText(key, "FileVersion") || SameText(key, "ProductVersion"))
                continue;
            const auto value = KeyListItemValue(item);
            const auto replaced = ReplaceVersion(value, ABefore, AAfter);
            if (replaced != value)
                text = SetKeyListValue(text, key, replaced);
        }
        return text;
    }

    /// Each occurrence of the version that is not part of a longer number.
    static std::string ReplaceVersion(const std::string& AText, const std::string& ABefore, const std::string& AAfter)
    {
        const auto partOfNumber = [](char ACharacter) {
            return std::isdigit(static_cast<unsigned char>(ACharacter)) || ACharacter == '.';
        };
        std::string result;
        size_t from = 0;
        for (auto at = AText.find(ABefore); at != std::string::npos; at = AText.find(ABefore, at + 1)) {
            const auto end = at + ABefore.size();
            if ((at > 0 && partOfNumber(AText[at - 1])) || (end < AText.size() && partOfNumber(AText[end])))
                continue;
            result += AText.substr(from, at - from) + AAfter;
            from = end;
            // The loop header adds 1, so the search goes on directly behind the replaced text.
            at = end - 1;
        }
        return result + AText.substr(from);
    }

    // Gives the order in which changes are listed: a configuration, then its descendants, then its
    // platform nodes. The target's configuration node is passed over because the reset leaves it
    // alone. AVisited ends the recursion when parents form a ring.
    void Visit(const std::string& AConfig, const std::function<void(const std::string&, const std::string&)>& AVisit,
               std::vector<std::string>& AVisited) const
    {
        if (IndexOfText(AVisited, AConfig))
            return;
        AVisited.push_back(AConfig);
        if (AConfig != FTarget)
            AVisit(AConfig, "");
        for (const auto& config : FModel.Configs)
            if (SameText(config.Parent, AConfig))
                Visit(config.Name, AVisit, AVisited);
        for (const auto& node : FNodes)
            if (SameText(node.Config, AConfig) && !node.Platform.empty())
                AVisit(node.Config, node.Platform);
    }

    void CollectChanges(const std::string& ATarget, TResetPlan& APlan) const
    {
        std::vector<std::string> visited;
        Visit(
            ATarget,
            [&](const std::string& AConfig, const std::string& APlatform) {
                const auto* before = TModelView::FindNode(FModel.Nodes, AConfig, APlatform);
                const auto* after = TModelView::FindNode(FNodes, AConfig, APlatform);
                if (!before || !after)
                    return;
                bool changed = false;
                for (int key = 0; key < ResetKeyCount; ++key) {
                    const auto& old = before->Values[static_cast<size_t>(key)];
                    const auto& now = after->Values[static_cast<size_t>(key)];
                    // Existence counts as well as text, so an own empty value that is removed is
                    // also a change.
                    if (old == now)
                        continue;
                    APlan.Changes.push_back(
                        {AConfig, APlatform, std::string(ResetKeys[static_cast<size_t>(key)]), old, now});
                    changed = true;
                }
                if (changed)
                    APlan.Nodes.push_back(*after);
            },
            visited);
    }

    // A copy, and declared before FView: members are initialized in this order, and FView keeps a
    // reference to it.
    const TResetModel FModel;
    TModelView FView;
    std::string FTarget;
    TNodes FNodes;
};

TRef<IOTABuildConfiguration> FindConfiguration(IOTAProjectOptionsConfigurations& AConfigs, std::string_view AName)
{
    // The list has no count here; the first null marks its end.
    for (int index = 0; const auto configuration = AConfigs.GetConfiguration(index); ++index)
        if (SameText(configuration->GetName(), Trim(AName)))
            return configuration;
    return nullptr;
}

TRef<IOTABuildConfiguration> PlatformNode(IOTABuildConfiguration& AConfig, std::string_view APlatform)
{
    for (const auto& platform : AConfig.GetPlatforms())
        if (SameText(Trim(platform), Trim(APlatform)))
            return AConfig.GetPlatformConfiguration(platform);
    return nullptr;
}

// Keys without an own value are recorded too, so that restoring can take away a value that was
// added.
std::vector<TOwnValue> Snapshot(IOTABuildConfiguration& ANode)
{
    std::vector<TOwnValue> values;
    for (const auto key : ResetKeys)
        values.push_back(ReadOwnValue(ANode, key));
    return values;
}

bool RestoreAll(const std::vector<std::pair<TRef<IOTABuildConfiguration>, std::vector<TOwnValue>>>& ASnapshots)
{
    bool restored = true;
    // The &= has no short circuit, so the remaining nodes are put back even after one has failed.
    for (const auto& [node, values] : ASnapshots)
        restored &= RestoreOwnValues(*node, values);
    return restored;
}

} // namespace

std::string_view ResetKeyName(int AIndex)
{
    // An index out of range, including a negative one after the cast, throws std::out_of_range.
    return ResetKeys.at(static_cast<size_t>(AIndex));
}

std::string TResetCellVersion::Text() const
{
    TStringList differing;
    if (!FileVersion.empty() && !SameText(FileVersion, Numbers))
        differing.push_back("FileVersion " + FileVersion);
    if (!ProductVersion.empty() && !SameText(ProductVersion, Numbers))
        differing.push_back("ProductVersion " + ProductVersion);
    return differing.empty() ? Numbers : Numbers + " (" + Join(differing, ", ") + ")";
}

bool TResetCellVersion::Same(const TResetCellVersion& AOther) const
{
    return SameText(Numbers, AOther.Numbers) && SameText(FileVersion, AOther.FileVersion) &&
           SameText(ProductVersion, AOther.ProductVersion);
}

TResetModel BuildResetModel(IOTAProjectOptionsConfigurations* AConfigs, const TStringList& APlatforms)
{
    TResetModel model;
    model.Platforms = APlatforms;
    if (!AConfigs)
        return model;
    const auto ownValues = [](IOTABuildConfiguration& ANode) {
        TResetValues values;
        for (int key = 0; key < ResetKeyCount; ++key) {
            const auto own = ReadOwnValue(ANode, ResetKeys[static_cast<size_t>(key)]);
            values[static_cast<size_t>(key)] = {own.Exists, own.Value};
        }
        return values;
    };
    for (int index = 0; const auto configuration = AConfigs->GetConfiguration(index); ++index) {
        const auto parent = configuration->GetParent();
        // An empty parent name marks the base, both for Ancestry and for the cell list in Plan.
        model.Configs.push_back({configuration->GetName(), parent ? parent->GetName() : std::string()});
        model.Nodes.push_back({configuration->GetName(), "", ownValues(*configuration)});
        for (const auto& platform : APlatforms)
            if (const auto node = PlatformNode(*configuration, platform))
                model.Nodes.push_back({configuration->GetName(), platform, ownValues(*node)});
    }
    // Only Value is filled and Exists stays false, since these are reported values and not own
    // ones; TModelView::Value reads nothing else of them.
    if (const auto base = AConfigs->GetBaseConfiguration())
        for (int key = 0; key < ResetKeyCount; ++key)
            model.Defaults[static_cast<size_t>(key)].Value =
                base->GetValue(std::string(ResetKeys[static_cast<size_t>(key)]));
    return model;
}

TResetPlan PlanVersionReset(const TResetModel& AModel, std::string_view ATarget, bool AResetPlatformBuild)
{
    return TVersionResetPlanner(AModel).Plan(ATarget, AResetPlatformBuild);
}

TVersionResetResult ApplyResetPlan(IOTAProjectOptionsConfigurations* AConfigs, const TResetPlan& APlan)
{
    TVersionResetResult result;
    if (!AConfigs || APlan.Nodes.empty())
        return result;
    std::vector<std::pair<TRef<IOTABuildConfiguration>, std::vector<TOwnValue>>> snapshots;
    // All nodes are found and recorded before the first write, so a missing one stops the work
    // while the project is still unchanged. The snapshot at an index belongs to the planned node
    // at the same index.
    for (const auto& planned : APlan.Nodes) {
        auto node = FindConfiguration(*AConfigs, planned.Config);
        if (node && !planned.Platform.empty())
            node = PlatformNode(*node, planned.Platform);
        if (!node)
            throw EAnvilorError(Loc::FormatBoth("Reset.NodeMissing",
                                                "The project has no options node %s %s - the preview is out of date.",
                                                planned.Config, planned.Platform));
        snapshots.emplace_back(node, Snapshot(*node));
    }
    try {
        for (size_t index = 0; index < APlan.Nodes.size(); ++index) {
            auto& node = *snapshots[index].first;
            for (int key = 0; key < ResetKeyCount; ++key) {
                const auto& wanted = APlan.Nodes[index].Values[static_cast<size_t>(key)];
                const auto name = std::string(ResetKeys[static_cast<size_t>(key)]);
                if (SameOwnValue(node, {name, wanted.Exists, wanted.Value}))
                    continue;
                // Removing the key, and not writing an empty text, is what makes the node inherit
                // again.
                if (wanted.Exists)
                    node.SetValue(name, wanted.Value);
                else
                    node.Remove(name);
            }
        }
    } catch (const std::exception& error) {
        // After a successful restore the original exception passes on with its type. Only when
        // values could not be put back is it replaced by one that also tells the user to look at
        // the version.
        if (!RestoreAll(snapshots))
            throw EAnvilorError(AnvilorErrorText(error) + " " + VersionNotRestoredText());
        throw;
    }
    // Found by reading the nodes again and not by counting writes, so a value that the IDE did not
    // keep does not count as changed.
    result.Changed = std::ranges::any_of(snapshots, [](const auto& AEntry) {
        return std::ranges::any_of(AEntry.second,
                                   [&](const TOwnValue& AValue) { return !SameOwnValue(*AEntry.first, AValue); });
    });

    TStringList found, wanted;
    for (const auto& cell : APlan.Cells) {
        const auto configuration = FindConfiguration(*AConfigs, cell.Config);
        if (!configuration)
            continue;
        // Reads the cell from the IDE's real nodes, whereas cell.After was computed in the model;
        // a difference means that the project does not stamp what the preview promised.
        const auto chain = OptionsChain(configuration.Get(), cell.Platform);
        const auto keys = ChainValue(chain, "VerInfo_Keys");
        const TResetCellVersion now{ChainVersion(chain).ToString(), Trim(KeyListValue(keys, "FileVersion")),
                                    Trim(KeyListValue(keys, "ProductVersion"))};
        if (now.Same(cell.After))
            continue;
        found.push_back(cell.Config + "/" + cell.Platform + " " + now.Text());
        wanted.push_back(cell.Config + "/" + cell.Platform + " " + cell.After.Text());
    }
    if (!found.empty()) {
        result.Mismatch = Join(found, ", ");
        result.Wanted = Join(wanted, ", ");
        // One differing cell takes back the whole reset, not just the nodes of that cell. Changed
        // then stays true only if some value could not be put back.
        result.Restored = RestoreAll(snapshots);
        result.Changed = !result.Restored;
    }
    return result;
}

} // namespace Kelm::Anvilor
