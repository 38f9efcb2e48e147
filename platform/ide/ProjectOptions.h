// A project's options: its tree of build configurations, its platforms and its freely named values. All names ignore
// case. A changed value marks the project modified; choosing the active configuration or platform does not.
#pragma once

#include "platform/runtime/Interface.h"
#include "platform/runtime/Text.h"

#include <vector>

namespace Kelm {

/// "$(<name>)": how a value refers to a property, or, in the property's own value, to what it inherits.
inline std::string PropertyReference(std::string_view AName)
{
    return "$(" + std::string(AName) + ")";
}

/// A configuration, or the node of one platform below a configuration. The same node is always the same object.
struct IOTABuildConfiguration : virtual IInterface
{
    /// "Base", "Debug"; a platform node has the name of its configuration.
    virtual std::string GetName() const = 0;
    /// What the project file calls the node: "Base", "Cfg_1", "Cfg_1_Win64".
    virtual std::string GetKey() const = 0;
    /// Empty for a configuration.
    virtual std::string GetPlatform() const = 0;
    /// Empty for the base; of a platform node, its configuration.
    virtual TRef<IOTABuildConfiguration> GetParent() const = 0;
    /// The derived configurations, without platform nodes.
    virtual int GetChildCount() const = 0;
    virtual TRef<IOTABuildConfiguration> GetChild(int AIndex) const = 0;
    /// The platforms that have a node here: the enabled ones, and any other that holds values.
    virtual TStringArray GetPlatforms() const = 0;
    /// Empty for a platform without a node.
    virtual TRef<IOTABuildConfiguration> GetPlatformConfiguration(const std::string& APlatform) const = 0;

    /// Whether the node itself sets the property, be it to an empty text.
    virtual bool PropertyExists(const std::string& AProperty) const = 0;
    /// The node's text, in which the property's `PropertyReference` stands for the inherited value. The last line of a
    /// build event is left out when it is that marker.
    virtual std::string GetOwnValue(const std::string& AProperty) const = 0;
    /// The node's entries of a list separated by ";", without a marker at its end.
    virtual TStringArray GetOwnValues(const std::string& AProperty) const = 0;
    /// Whether the node's own value holds the marker, and so continues the inherited one.
    virtual bool GetMerged(const std::string& AProperty) const = 0;
    /// The value as the IDE sees it: markers replaced, other macros kept. Unlike a build, the IDE lets a platform node
    /// inherit from the platform nodes of all its configuration's ancestors.
    virtual std::string GetValue(const std::string& AProperty) const = 0;
    /// `GetValue` as it would be without the node's own value.
    virtual std::string InheritedValue(const std::string& AProperty) const = 0;

    /// Stores the text as it is, so the node is merged only if the text holds the marker. A platform node drops a text
    /// that equals its `InheritedValue`, and its own value with it.
    virtual void SetValue(const std::string& AProperty, const std::string& AValue) = 0;
    /// Puts the marker at the end of the node's own value, or takes it out.
    virtual void SetMerged(const std::string& AProperty, bool AMerged) = 0;
    /// The node inherits the property again.
    virtual void Remove(const std::string& AProperty) = 0;

    void SetValues(const std::string& AProperty, const TStringArray& AList) { SetValue(AProperty, Join(AList, ";")); }
    void SetInteger(const std::string& AProperty, int AValue) { SetValue(AProperty, std::to_string(AValue)); }
    void SetBoolean(const std::string& AProperty, bool AValue) { SetValue(AProperty, AValue ? "true" : "false"); }
};

/// Offered by a project's `IOTAProjectOptions`.
struct IOTAProjectOptionsConfigurations : virtual IInterface
{
    static constexpr TGuid Iid{"{55A4A36F-210E-4B0B-BD2D-A15354992A5C}"};

    /// The base comes first, and every configuration before those derived from it.
    virtual int GetConfigurationCount() const = 0;
    /// Empty for an index out of range.
    virtual TRef<IOTABuildConfiguration> GetConfiguration(int AIndex) const = 0;
    virtual TRef<IOTABuildConfiguration> GetBaseConfiguration() const = 0;

    virtual TRef<IOTABuildConfiguration> GetActiveConfiguration() const = 0;
    virtual void SetActiveConfiguration(IOTABuildConfiguration& AConfiguration) = 0;
    virtual std::string GetActiveConfigurationName() const = 0;
    virtual std::string GetActivePlatformName() const = 0;

    /// Throws for a name that is taken or that the project file cannot hold.
    virtual TRef<IOTABuildConfiguration> AddConfiguration(const std::string& AName,
                                                          IOTABuildConfiguration& AParent) = 0;
    /// Does nothing for the base, and for a configuration that others derive from.
    virtual void RemoveConfiguration(const std::string& AName) = 0;
};

struct IOTAProjectOptions : virtual IInterface
{
    /// Any property, as the IDE sees it for the active configuration and platform; nothing when it is not set.
    /// "TargetExtension" is the extension of the target.
    virtual std::optional<std::string> GetOptionValue(const std::string& AName) const = 0;
    /// Changes the value where it is set. A new one goes to the base configuration.
    virtual void SetOptionValue(const std::string& AName, const std::string& AValue) = 0;
    virtual TStringArray GetOptionNames() const = 0;
    /// The full path of what a build of the active configuration and platform makes.
    virtual std::string GetTargetName() const = 0;
};

/// Offered by a project.
struct IOTAProjectPlatforms : virtual IInterface
{
    static constexpr TGuid Iid{"{4A03546D-37DD-4BDB-A50E-8B5AAFB6212F}"};

    virtual TStringArray GetEnabledPlatforms() const = 0;
    /// Whether the project lists the platform, enabled or not.
    virtual bool GetSupported(const std::string& APlatform) const = 0;
    virtual bool GetEnabled(const std::string& APlatform) const = 0;
    /// Lists the platform, disabled, unless it is listed. Throws for one that the project cannot target.
    virtual void AddPlatform(const std::string& APlatform) = 0;
    /// Lists the platform if need be. Throws for one that the project cannot target.
    virtual void SetEnabled(const std::string& APlatform, bool AEnabled) = 0;
};

/// Every configuration, the base first and each before those derived from it.
std::vector<TRef<IOTABuildConfiguration>> AllConfigurations(const IOTAProjectOptionsConfigurations& AConfigurations);

/// Whether the platform's programs are Windows programs: its name begins with "Win" ("Win32", "Win64"), in any case.
bool IsWindowsPlatform(std::string_view APlatform);

} // namespace Kelm
