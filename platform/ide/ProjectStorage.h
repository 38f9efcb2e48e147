// Named sections in which add-ons keep XML of their own inside a project or group file.
#pragma once

#include "platform/ide/Module.h"
#include "platform/runtime/Xml.h"

namespace Kelm {

/// A section is part of the open module: mark that modified after changing or removing one, and keep no element, since
/// a reload replaces them all. Both routines give an empty element for a module that is neither project nor group.
struct IOTAProjectFileStorage : virtual IInterface
{
    static constexpr TGuid Iid{"{81515027-EEED-442F-977C-8F39F53D8D0A}"};

    /// Empty when there is no such section.
    virtual TXmlElement GetProjectStorageNode(IOTAModule& AModule, const std::string& ASection) const = 0;
    /// Returns the existing section of that name, if any.
    virtual TXmlElement AddNewSection(IOTAModule& AModule, const std::string& ASection) = 0;
};

} // namespace Kelm
