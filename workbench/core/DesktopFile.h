// The desktop: the window layout and the values that windows keep, in one JSON file. Main thread only.
#pragma once

#include "platform/ide/Desktop.h"

#include <map>

namespace Kelm::Workbench {

class TDesktopFile : public TCustomIniFile
{
public:
    /// A missing or damaged file gives an empty desktop.
    explicit TDesktopFile(std::string APath);
    void Save() const;

    std::optional<std::string> FindValue(std::string_view ASection, std::string_view AName) const override;
    void WriteString(std::string_view ASection, std::string_view AName, std::string_view AValue) override;
    void DeleteKey(std::string_view ASection, std::string_view AName) override;

private:
    using TSection = std::map<std::string, std::string, TTextLess>;

    std::string FPath;
    std::map<std::string, TSection, TTextLess> FSections;
};

} // namespace Kelm::Workbench
