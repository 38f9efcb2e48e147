/*
 * Counts version variables in place, step by step, and derives the version and placeholder values
 * each step writes. One TCounter serves a whole run: it remembers which variables have counted and
 * which were reset, so steps of the same project affect one another and their order matters.
 * Within a step the group counts and resets first, then the project, and only then is the pattern
 * filled in. Problems are collected as findings while the run goes on. MergedVerInfo and
 * VariablesChanged stand apart and change nothing.
 */
#include "Kelm.Anvilor.Model.Counting.h"

#include "platform/runtime/Text.h"

#include <map>
#include <set>

namespace Kelm::Anvilor {

namespace {

class TCounter
{
public:
    TCounter(const std::vector<TVersionStepInput>& AInputs, TGroupSettings* AGroup, bool ABuilding,
             TFindings& AFindings)
        : FGroup(AGroup), FBuilding(ABuilding), FFindings(AFindings)
    {
        // Steps may share a project, so each distinct pointer is numbered once, by first
        // appearance: steps for A, B, A give A 0 and B 1. FProjects then holds no duplicates for
        // ResetFromGroup to walk.
        for (const auto& input : AInputs)
            if (!FNumbers.contains(input.Project)) {
                const int number = static_cast<int>(FNumbers.size());
                FNumbers.emplace(input.Project, number);
                FProjects.push_back(input.Project);
            }
    }

    // The project pointer must not be null. The result is a snapshot, so a reset caused by a later
    // step does not alter it.
    TVersionStepResult Step(const TVersionStepInput& AInput)
    {
        auto& project = *AInput.Project;
        // The group goes before the project because its resets mark project variables too; a
        // variable marked here is then skipped by the project's own count below and stays at 0.
        if (FGroup)
            for (const auto& name : Count(FGroup->Variables(), GroupPrefix()))
                ResetFromGroup(name);
        for (const auto& name : Count(project.Variables(), ProjectPrefix(project)))
            ResetInProject(project, name);

        TVersionStepResult result;
        result.Version.Version = AInput.NodeVersion;
        for (int part = 0; part < 4; ++part) {
            const bool groupRules =
                FGroup && FGroup->Pattern().Parts[static_cast<size_t>(part)].Kind != TPatternPartKind::ppKeep;
            // The variable is looked up in the same settings that gave the rule, so a group
            // pattern never reads a project variable of the same name.
            const auto& settings = groupRules ? static_cast<TProfileSettings&>(*FGroup) : project;
            const auto& rule = settings.Pattern().Parts[static_cast<size_t>(part)];
            if (rule.Kind == TPatternPartKind::ppKeep)
                continue;
            result.Version.Apply = true;
            if (rule.Kind == TPatternPartKind::ppNumber) {
                result.Version.Version.SetPart(part, rule.Number);
                continue;
            }
            TVersionVariable variable;
            // Without the variable the part keeps the node's number, and the finding makes
            // ComputeStepVersions answer false.
            if (settings.Variables().Find(rule.Variable, variable))
                result.Version.Version.SetPart(part, variable.Value);
            else
                AddFinding(FFindings, TFinding::New(TFindingKind::fkUnknownVariable, {rule.Variable}));
        }
        result.Version.DisableIdeAutoInc = project.DisableIdeAutoInc();
        // The group's values must come last: ResolvePlaceholder searches from the end, so they win
        // over project values of the same name.
        for (const auto& variable : project.Variables().Items())
            result.Values.push_back({variable.Name, variable.Value});
        if (FGroup)
            for (const auto& variable : FGroup->Variables().Items())
                result.Values.push_back({variable.Name, variable.Value});
        return result;
    }

private:
    static std::string GroupPrefix() { return "G:"; }
    std::string ProjectPrefix(const TProjectSettings& AProject) const
    {
        // The prefix keeps equal names apart: variable n is "P0:n" in the first project, "P1:n" in
        // the second and "G:n" in the group.
        return "P" + std::to_string(FNumbers.at(&AProject)) + ":";
    }
    static std::string KeyOf(const std::string& APrefix, std::string_view AName)
    {
        return APrefix + LowerCase(Trim(AName));
    }

    /// The names of the variables that counted.
    TStringList Count(TVersionVariables& AVariables, const std::string& APrefix)
    {
        TStringList counted;
        // Iterates over a copy, so SetValue does not write into the items being walked.
        for (const auto& variable : std::vector(AVariables.Items())) {
            const auto key = KeyOf(APrefix, variable.Name);
            // A reset lasts for the rest of the run: once its key is in FReset, even a cbPerStep
            // variable no longer counts in later steps.
            if (variable.Count == TCountBuild::cbNone || (variable.OnlyOnBuild && !FBuilding) || FReset.contains(key) ||
                (variable.Count == TCountBuild::cbPerRun && FCounted.contains(key)))
                continue;
            FCounted.insert(key);
            // 65534 still becomes 65535; at 65535 the value stays and a finding is added. The
            // variable is treated as counted either way, so its resets still happen.
            if (variable.Value >= MaxVersionPart)
                AddFinding(FFindings, TFinding::New(TFindingKind::fkVariableOverflow,
                                                    {variable.Name, std::string(MaxVersionPartText)}));
            else
                AVariables.SetValue(variable.Name, variable.Value + 1);
            counted.push_back(variable.Name);
        }
        return counted;
    }

    static TStringList ResetsOf(const TVersionVariables& AVariables, std::string_view AName)
    {
        TVersionVariable variable;
        return AVariables.Find(AName, variable) ? variable.Resets : TStringList();
    }

    void Reset(TVersionVariables& AVariables, const std::string& APrefix, std::string_view AName)
    {
        if (AVariables.Contains(AName))
            AVariables.SetValue(AName, 0);
        FReset.insert(KeyOf(APrefix, AName));
    }

    void ResetFromGroup(std::string_view ACounted)
    {
        // Resets reach the group's own variables and the same names in every project of the run,
        // including projects whose steps are still to come. They do not cascade: only a variable
        // that counted triggers its list.
        for (const auto& name : ResetsOf(FGroup->Variables(), ACounted)) {
            Reset(FGroup->Variables(), GroupPrefix(), name);
            for (auto* project : FProjects)
                Reset(project->Variables(), ProjectPrefix(*project), name);
        }
    }

    void ResetInProject(TProjectSettings& AProject, std::string_view ACounted)
    {
        for (const auto& name : ResetsOf(AProject.Variables(), ACounted))
            Reset(AProject.Variables(), ProjectPrefix(AProject), name);
    }

    TGroupSettings* FGroup;
    bool FBuilding;
    TFindings& FFindings;
    std::map<const TProjectSettings*, int> FNumbers;
    std::vector<TProjectSettings*> FProjects;
    std::set<std::string> FCounted;
    std::set<std::string> FReset;
};

} // namespace

bool ComputeStepVersions(const std::vector<TVersionStepInput>& AInputs, TGroupSettings* AGroup, bool ABuilding,
                         std::vector<TVersionStepResult>& AResults, TFindings& AFindings)
{
    AResults.clear();
    AFindings.clear();
    // One counter for all steps; a new one per step would let cbPerRun variables count again and
    // forget the resets.
    TCounter counter(AInputs, AGroup, ABuilding, AFindings);
    for (const auto& input : AInputs)
        AResults.push_back(counter.Step(input));
    return AFindings.empty();
}

std::vector<TVerInfoEntry> MergedVerInfo(const TProjectSettings& AProject, const TGroupSettings* AGroup)
{
    auto entries = AProject.VerInfo().Entries();
    if (!AGroup)
        return entries;
    for (const auto& groupEntry : AGroup->VerInfo().Entries()) {
        const auto same = std::ranges::find_if(
            entries, [&](const TVerInfoEntry& AEntry) { return SameText(AEntry.Key, groupEntry.Key); });
        // Only the value is replaced, so the project's place and spelling of the key remain.
        if (same != entries.end())
            same->Value = groupEntry.Value;
        else
            entries.push_back(groupEntry);
    }
    return entries;
}

bool VariablesChanged(const TVersionVariables& ABefore, const TVersionVariables& AAfter)
{
    if (ABefore.Count() != AAfter.Count())
        return true;
    // Equal counts make the shared index valid. Names and resets are not compared, so this suits a
    // before and after of counting, which touches values only.
    for (size_t index = 0; index < ABefore.Items().size(); ++index)
        if (ABefore.Items()[index].Value != AAfter.Items()[index].Value)
            return true;
    return false;
}

} // namespace Kelm::Anvilor
