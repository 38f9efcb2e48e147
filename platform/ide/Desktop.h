// The IDE's desktop: named values in sections, which survive a restart. Names ignore case.
#pragma once

#include "platform/runtime/Text.h"

namespace Kelm {

// Descendants supply only `FindValue`, `WriteString` and `DeleteKey`; the typed readers and
// writers turn numbers and Booleans into text and go through these.
class TCustomIniFile
{
public:
    virtual ~TCustomIniFile() = default;

    virtual std::optional<std::string> FindValue(std::string_view ASection, std::string_view AName) const = 0;
    virtual void WriteString(std::string_view ASection, std::string_view AName, std::string_view AValue) = 0;
    virtual void DeleteKey(std::string_view ASection, std::string_view AName) = 0;

    // An empty text that `FindValue` finds still counts as existing, and `ReadString` then returns
    // it instead of the default.
    bool ValueExists(std::string_view ASection, std::string_view AName) const
    {
        return FindValue(ASection, AName).has_value();
    }
    std::string ReadString(std::string_view ASection, std::string_view AName, std::string_view ADefault = {}) const
    {
        return FindValue(ASection, AName).value_or(std::string(ADefault));
    }
    int ReadInteger(std::string_view ASection, std::string_view AName, int ADefault) const
    {
        // A missing value arrives here as empty text, which is no number, so it gives ADefault
        // just as malformed text does.
        return StrToIntDef(ReadString(ASection, AName), ADefault);
    }
    bool ReadBool(std::string_view ASection, std::string_view AName, bool ADefault) const
    {
        // Any number but 0 is true; a stored "True" is no number and gives ADefault, passed
        // through as 1 or 0.
        return ReadInteger(ASection, AName, ADefault ? 1 : 0) != 0;
    }
    void WriteInteger(std::string_view ASection, std::string_view AName, int AValue)
    {
        WriteString(ASection, AName, std::to_string(AValue));
    }
    void WriteBool(std::string_view ASection, std::string_view AName, bool AValue)
    {
        WriteInteger(ASection, AName, AValue ? 1 : 0);
    }
};

} // namespace Kelm
