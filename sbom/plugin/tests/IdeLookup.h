// Lets the test program's own copy of the plug-in's code find the IDE's services, as the host lets the plug-in's.
#pragma once

#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ide/IdeServices.h"

namespace Kelm::Testing {

class TIdeLookup
{
public:
    TIdeLookup() { SetHostLookup(TGetInterface::Of<&TIdeLookup::Find>(this)); }
    ~TIdeLookup() { SetHostLookup({}); }
    TIdeLookup(const TIdeLookup&) = delete;
    TIdeLookup& operator=(const TIdeLookup&) = delete;

private:
    TRef<IInterface> Find(const TGuid& AIid) { return QueryInterface(BorlandIDEServices(), AIid); }
};

} // namespace Kelm::Testing
