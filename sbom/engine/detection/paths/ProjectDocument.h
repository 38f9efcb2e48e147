// An opened MSBuild file (.dproj, .cbproj, EnvOptions.proj) and the ways of finding a property in it without running
// MSBuild. The rules differ from each other on purpose: each mirrors how the IDE treats one kind of property.
#pragma once

#include "platform/runtime/Xml.h"
#include "sbom/engine/detection/paths/Tools.PathResolver.h"

namespace Kelm::Sbom {

/// Logs a warning when there is no such file. AKind is the extension that the warning names.
bool ProjectFileExists(const std::string& AFileName, std::string_view AKind);

/// The key of a condition of exactly the form '$(Key)'!='', else empty.
std::string ParseConditionKey(std::string_view ACondition);

class TProjectDocument
{
public:
    /// Throws when the file cannot be read or is no XML.
    explicit TProjectDocument(const std::string& AFileName);

    /// In document order.
    const std::vector<TXmlElement>& PropertyGroups() const { return FGroups; }
    /// The groups whose condition names the platform in quotes, as the IDE's own settings files do.
    std::vector<TXmlElement> GroupsOfPlatform(std::string_view APlatform) const;

    /// From the first group without a condition that has the property; untrimmed.
    std::string ReadUnconditionalProperty(std::string_view AName) const;
    /// From the first group that has the property and whose condition tests AKey, perhaps among other things.
    std::string ReadConditionalProperty(std::string_view AKey, std::string_view AName) const;

    /// The files of the project's units as the file names them, `<DCCReference Include="...">`, in its order.
    TStringArray ReferencedUnits() const;

    /// The key ("Cfg_2") of a build configuration; empty when the file does not list it.
    std::string GetConfigKey(std::string_view AConfig) const;
    /// The keys of the groups that a build uses, from "Base" down to the configuration on the platform.
    TStringArray GetConditionKeys(const std::string& APlatform, std::string_view AConfig) const;

    std::optional<TEffectiveProperty> ReadEffectiveProperty(const std::string& APlatform, std::string_view AConfig,
                                                            std::string_view AName) const;

    enum TListRule {
        lrPrepend, ///< A value that does not name the inherited one goes in front of it.
        lrReplace  ///< Such a value replaces it.
    };
    /// A list property gathered along the configuration chain, with its other macros unexpanded.
    std::string ReadAccumulatedList(const std::string& APlatform, std::string_view AConfig, std::string_view AName,
                                    TListRule ARule) const;

    // C++Builder projects know no parent configurations: base, platform, configuration, then both.

    std::string ReadCppProperty(std::string_view AName, const std::string& APlatform = {},
                                const std::string& AConfigKey = {}) const;
    TStringArray ReadCppPathList(std::string_view AName, const std::string& AConfigKey,
                                 const TMacroContext& AContext) const;

private:
    std::string GetConfigKeyFromDefines(std::string_view AConfig) const;

    TXmlDocument FDocument;
    std::vector<TXmlElement> FGroups;
};

} // namespace Kelm::Sbom
