// The target platforms as a .dproj stores them. A view of the XML that keeps nothing itself. Main thread only.
#pragma once

#include "platform/runtime/Text.h"
#include "platform/runtime/Xml.h"

namespace Kelm::Workbench {

inline constexpr char Win32Platform[] = "Win32";
inline constexpr char Win64Platform[] = "Win64";
inline constexpr char Linux64Platform[] = "Linux64";

/// A file without a list has one platform, the active one.
class TPlatformList
{
public:
    explicit TPlatformList(TXmlElement ARoot) : FRoot(ARoot) {}

    /// The platforms that the workbench knows, and any other that the file lists.
    TStringArray Targetable() const;
    /// The name as `Targetable` spells it; throws when it is not among them.
    std::string Spelling(std::string_view APlatform) const;
    TStringArray Listed() const;
    TStringArray Enabled() const;
    void SetEnabled(std::string_view APlatform, bool AEnabled) const;
    void Activate(std::string_view APlatform) const;

private:
    std::vector<TXmlElement> Entries() const;
    void Store(const std::string& APlatform, bool AEnabled) const;
    void StoreImpliedList() const;

    TXmlElement FRoot;
};

} // namespace Kelm::Workbench
