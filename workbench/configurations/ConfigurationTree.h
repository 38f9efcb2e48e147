// The build configurations as a .dproj stores them. A view of the XML that keeps nothing itself. Main thread only.
//
// An item <BuildConfiguration> names each configuration and gives its key. A node's values stand in the property group
// with the condition '$(<key>)'!=''; a defining group further up sets that key when the node takes part in a build.
#pragma once

#include "platform/runtime/Text.h"
#include "platform/runtime/Xml.h"

#include <algorithm>

namespace Kelm::Workbench {

inline constexpr char BaseKey[] = "Base";

struct TConfigurationInfo
{
    std::string Name;
    std::string Key;
    std::string ParentKey; ///< Empty for the base.
};

/// A configuration, or one platform of it.
struct TNodeId
{
    std::string ConfigurationKey;
    std::string Platform{};

    std::string Key() const { return Platform.empty() ? ConfigurationKey : ConfigurationKey + "_" + Platform; }
};

/// The nodes whose values make up those of the last one, the most general first.
using TChain = std::vector<TNodeId>;

/// The property groups, and the base's marker in the first group, that writes of values added since the file was
/// read. Taking a node's last value out takes them with it, so that a write and its undo leave the file byte for byte
/// as it was; a group the file came with stays, even when empty.
class TMadeGroups
{
public:
    /// ANamedOutside: for a group that defines a node, how many other groups named that node when it was made.
    void Add(const TXmlElement& AElement, std::size_t ANamedOutside = 0);
    bool Contains(const TXmlElement& AElement) const;
    std::size_t NamedOutsideWhenMade(const TXmlElement& AElement) const;
    void Forget(const TXmlElement& AElement);
    /// The tree was read anew, and its elements with it.
    void Clear() { FMade.clear(); }

private:
    struct TMade
    {
        TXmlElement Element;
        std::size_t NamedOutside;
    };

    std::vector<TMade>::const_iterator Find(const TXmlElement& AElement) const;

    std::vector<TMade> FMade;
};

class TConfigurationTree
{
public:
    /// Without AMade, groups that writes add stay when their values go.
    explicit TConfigurationTree(TXmlElement ARoot, TMadeGroups* AMade = nullptr) : FRoot(ARoot), FMade(AMade) {}

    /// The base, which every project has, and then each configuration followed by those derived from it.
    std::vector<TConfigurationInfo> Configurations() const;
    std::optional<TConfigurationInfo> FindByKey(std::string_view AKey) const;
    std::optional<TConfigurationInfo> FindByName(std::string_view AName) const;
    TConfigurationInfo Add(const std::string& AName, const std::string& AParentKey) const;
    /// Removes the configuration and its nodes for these platforms.
    void Remove(const TConfigurationInfo& AConfiguration, const TStringArray& APlatforms) const;

    TConfigurationInfo Active() const;
    void SetActive(const std::string& AName) const { SetSelection("Config", AName); }
    std::string ActivePlatform() const;
    void SetActivePlatform(const std::string& APlatform) const { SetSelection("Platform", APlatform); }

    /// As a build evaluates: of the platform nodes only the base's and the node's own take part.
    TChain BuildChain(const TNodeId& ANode) const;
    /// As the IDE shows: the platform nodes of all ancestors take part.
    TChain IdeChain(const TNodeId& ANode) const;

    bool HasValues(const TNodeId& ANode) const { return !OwnProperties(ANode).empty(); }
    /// Properties with a condition of their own belong to no node.
    std::vector<TXmlElement> OwnProperties(const TNodeId& ANode) const;
    std::optional<std::string> OwnValue(const TNodeId& ANode, std::string_view AProperty) const;
    /// The element that holds the node's own value; empty when it has none.
    TXmlElement OwnElement(const TNodeId& ANode, std::string_view AProperty) const;
    void SetOwnValue(const TNodeId& ANode, std::string_view AProperty, std::string_view AValue) const;
    /// Groups made for the node's values go with the last of them (`TMadeGroups`).
    void RemoveOwnValue(const TNodeId& ANode, std::string_view AProperty) const;

    /// The properties outside all nodes, which the base inherits.
    std::vector<TXmlElement> ProjectProperties() const;
    /// The element that decides the property along the chain; empty when nothing sets it.
    TXmlElement DecidingElement(const TChain& AChain, std::string_view AProperty) const;
    /// Markers are replaced, other macros are not.
    std::string ValueAlong(const TChain& AChain, std::string_view AProperty) const;
    /// Throws EConvertError when the property cannot be read along some chain, in the IDE's view or a build's, of
    /// a configuration on its own or with one of APlatforms: a value written must not make the project unreadable.
    void CheckReadable(std::string_view AProperty, const TStringArray& APlatforms) const;
    /// Sets the property's element, or a new one of ANode when AElement is empty, unless the project could then no
    /// longer read it (`CheckReadable`): then the tree stays as it was and EConvertError says why.
    void WriteReadable(TXmlElement AElement, const TNodeId& ANode, std::string_view AProperty, std::string_view AValue,
                       const TStringArray& APlatforms) const;

private:
    std::vector<TConfigurationInfo> ListedConfigurations() const;
    TStringArray Lineage(const std::string& AKey) const;
    std::vector<TXmlElement> Groups() const { return FRoot.Children("PropertyGroup"); }
    TXmlElement DefiningGroup(std::string_view AKey) const;
    TXmlElement LastDefiningGroup() const;
    TXmlElement FirstGroup() const;
    TXmlElement Define(const TNodeId& ANode) const;
    TXmlElement EnsureValueGroup(const TNodeId& ANode) const;
    TXmlElement FindOrAddValueGroup(const TNodeId& ANode) const;
    void DropMadeGroups(const TNodeId& ANode) const;
    std::size_t CountNamedOutside(std::string_view AKey) const;
    void DropMadeMarkers(std::string_view AKey) const;
    bool Overrides(const std::string& AGroupKey, const TNodeId& ANode) const;
    TXmlElement AddItem(const TConfigurationInfo& AConfiguration) const;
    TXmlElement Selection(std::string_view AName) const;
    void SetSelection(const std::string& AName, const std::string& AValue) const;

    TXmlElement FRoot;
    TMadeGroups* FMade;
};

} // namespace Kelm::Workbench
