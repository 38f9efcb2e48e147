// The file filters that the IDE's open dialog offers, per personality, for the file kinds that plug-ins bring.
#pragma once

#include "platform/runtime/Interface.h"

#include <string>

namespace Kelm {

/// Names and masks ignore case. Main thread only.
struct IOTAFileFilterServices : virtual IInterface
{
    static constexpr TGuid Iid{"{F6B15FD1-E9D6-4DCC-8ACD-06143F1F67BE}"};

    /// Whether the IDE knows the personality, such as "Delphi.Personality".
    virtual bool PersonalityExists(const std::string& APersonality) const = 0;
    /// A filter without masks is not offered. Adding a name twice keeps one.
    virtual void AddFilter(const std::string& APersonality, const std::string& AName) = 0;
    /// Does nothing for a filter that was not added.
    virtual void AddMask(const std::string& APersonality, const std::string& AName, const std::string& AMask) = 0;
    virtual void RemoveMask(const std::string& APersonality, const std::string& AName, const std::string& AMask) = 0;
    virtual void RemoveFilter(const std::string& APersonality, const std::string& AName) = 0;
};

} // namespace Kelm
