/*
 * Finds or creates a named section two fixed levels below the root element. Lookups only follow
 * existing children, while adding ensures each level in turn, so a file that has no sections yet
 * gets the whole path.
 */
#include "workbench/configurations/ProjectStorage.h"

#include "workbench/projects/XmlModule.h"

namespace Kelm::Workbench {

namespace {

constexpr char Extensions[] = "ProjectExtensions";
constexpr char Sections[] = "BorlandProject";

} // namespace

TXmlElement FindSection(const TXmlElement& ARoot, std::string_view AName)
{
    return ARoot.Child(Extensions).Child(Sections).Child(AName);
}

TXmlElement EnsureSection(const TXmlElement& ARoot, std::string_view AName)
{
    return ARoot.EnsureChild(Extensions).EnsureChild(Sections).EnsureChild(AName);
}

TXmlElement TProjectStorage::GetProjectStorageNode(IOTAModule& AModule, const std::string& ASection) const
{
    // Only a TXmlModule has sections. For any other module both methods return an empty element.
    const auto* module = dynamic_cast<TXmlModule*>(&AModule);
    return module ? FindSection(module->Xml(), ASection) : TXmlElement();
}

TXmlElement TProjectStorage::AddNewSection(IOTAModule& AModule, const std::string& ASection)
{
    const auto* module = dynamic_cast<TXmlModule*>(&AModule);
    return module ? EnsureSection(module->Xml(), ASection) : TXmlElement();
}

} // namespace Kelm::Workbench
