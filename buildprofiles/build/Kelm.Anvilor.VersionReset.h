// Taking back the version values that configurations derived from another one, and the platform nodes below them,
// carry themselves, so that they inherit the version again. The own values of every option node are read into a
// model; a plan is made on a copy of it, with the version each build cell stamps before and after; applying writes the
// plan, reads every cell back and puts everything back on a mismatch. Main thread only.
#pragma once

#include "buildprofiles/build/Kelm.Anvilor.Version.h"

#include <array>

namespace Kelm::Anvilor {

/// "VerInfo_MajorVer", "VerInfo_MinorVer", "VerInfo_Release", "VerInfo_Build", "VerInfo_Keys".
inline constexpr int ResetKeyCount = 5;
std::string_view ResetKeyName(int AIndex);

struct TResetValue
{
    bool Exists = false;
    std::string Value;
    bool operator==(const TResetValue&) const = default;
};

using TResetValues = std::array<TResetValue, ResetKeyCount>;

struct TResetNode
{
    std::string Config;
    std::string Platform; ///< Empty for a configuration node.
    TResetValues Values;
};

struct TResetConfig
{
    std::string Name;
    std::string Parent; ///< Empty for the base.
};

struct TResetModel
{
    std::vector<TResetConfig> Configs;
    std::vector<TResetNode> Nodes;
    TStringList Platforms;
    /// What the base reports for each key, with inheritance and the IDE's defaults.
    TResetValues Defaults;
};

struct TResetCellVersion
{
    std::string Numbers;
    std::string FileVersion;
    std::string ProductVersion;

    /// The numbers, and the texts in brackets where they differ.
    std::string Text() const;
    /// Ignoring case.
    bool Same(const TResetCellVersion& AOther) const;
};

struct TResetCell
{
    std::string Config;
    std::string Platform;
    TResetCellVersion Before;
    TResetCellVersion After;
};

struct TResetChange
{
    std::string Config;
    std::string Platform;
    std::string PropertyName;
    TResetValue Before;
    TResetValue After;
};

struct TResetPlan
{
    std::string Target;
    /// The nodes that change, with their values afterwards.
    std::vector<TResetNode> Nodes;
    std::vector<TResetChange> Changes;
    std::vector<TResetCell> Cells;
};

struct TVersionResetResult
{
    bool Changed = false;
    std::string Mismatch;
    std::string Wanted;
    bool Restored = false;
};

TResetModel BuildResetModel(IOTAProjectOptionsConfigurations* AConfigs, const TStringList& APlatforms);

/// Throws `EAnvilorError` for a target that names no configuration.
TResetPlan PlanVersionReset(const TResetModel& AModel, std::string_view ATarget, bool AResetPlatformBuild);

/// Throws `EAnvilorError` for a node of the plan that the project no longer has; nothing is written then.
TVersionResetResult ApplyResetPlan(IOTAProjectOptionsConfigurations* AConfigs, const TResetPlan& APlan);

} // namespace Kelm::Anvilor
