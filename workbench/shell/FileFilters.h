// The filters that plug-ins add to File > Open. The workbench has the Delphi personality alone. Main thread only.
#pragma once

#include "platform/ide/FileFilters.h"
#include "platform/runtime/Text.h"

#include <vector>

namespace Kelm::Workbench {

class TFileFilters : public TInterfacedObject<IOTAFileFilterServices>
{
public:
    bool PersonalityExists(const std::string& APersonality) const override;
    void AddFilter(const std::string& APersonality, const std::string& AName) override;
    void AddMask(const std::string& APersonality, const std::string& AName, const std::string& AMask) override;
    void RemoveMask(const std::string& APersonality, const std::string& AName, const std::string& AMask) override;
    void RemoveFilter(const std::string& APersonality, const std::string& AName) override;

    /// "Name (*.a;*.b)|*.a;*.b" for each filter with masks, joined with "|", in the order they were added.
    std::string DialogFilter() const;

private:
    struct TFilter
    {
        std::string Name;
        TStringArray Masks;
    };

    TFilter* Find(const std::string& APersonality, const std::string& AName);

    std::vector<TFilter> FFilters;
};

} // namespace Kelm::Workbench
