// The named sections of project and group files, which a build does not read. Main thread only.
#pragma once

#include "platform/ide/ProjectStorage.h"

namespace Kelm::Workbench {

TXmlElement FindSection(const TXmlElement& ARoot, std::string_view AName);
TXmlElement EnsureSection(const TXmlElement& ARoot, std::string_view AName);

class TProjectStorage : public TInterfacedObject<IOTAProjectFileStorage>
{
public:
    TXmlElement GetProjectStorageNode(IOTAModule& AModule, const std::string& ASection) const override;
    TXmlElement AddNewSection(IOTAModule& AModule, const std::string& ASection) override;
};

} // namespace Kelm::Workbench
