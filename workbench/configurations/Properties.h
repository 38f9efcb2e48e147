// Properties as a build sees them: MSBuild files evaluated from top to bottom, conditions and macros included.
// Imports are not followed. One thread at a time.
#pragma once

#include "platform/runtime/Text.h"
#include "platform/runtime/Xml.h"

#include <map>

namespace Kelm::Workbench {

/// Throws for a text so long that only macros which double each other can have made it.
void CheckPropertySize(std::string_view AText);
/// Throws for a value too long to be stored, before it grows any further.
void CheckStoredValueSize(std::string_view AProperty, std::string_view AValue);

class TProperties
{
public:
    /// Relative paths start from AFolder.
    explicit TProperties(std::string AFolder) : FFolder(std::move(AFolder)) {}

    /// A value that no file can change.
    void Fix(const std::string& AName, std::string AValue) { FFixed[AName] = std::move(AValue); }
    /// Takes over the properties of the file's groups whose conditions hold.
    void Apply(const TXmlElement& ARoot);
    /// The conditions that were not understood and so counted as false.
    const TStringArray& SkippedConditions() const { return FSkippedConditions; }

    const std::string& Folder() const { return FFolder; }
    /// A name that no file sets is looked up in the environment.
    std::string Text(std::string_view AName) const;
    std::string Expand(std::string_view AText) const;
    /// "true" or a number above zero; ADefault for a blank value.
    bool IsOn(std::string_view AName, bool ADefault = false) const;
    /// The entries of a list separated by ";", each once.
    TStringArray List(std::string_view AName) const;
    /// The full path, spelled as on disk. A blank value gives the folder that relative paths start from.
    std::string Path(std::string_view AName) const { return Resolve(Text(AName)); }
    TStringArray Paths(std::string_view AName) const;
    std::string Resolve(std::string_view APath) const;

private:
    using TValues = std::map<std::string, std::string, TTextLess>;

    bool Holds(const TXmlElement& AElement);

    std::string FFolder;
    TValues FFixed;
    TValues FValues;
    TStringArray FSkippedConditions;
};

} // namespace Kelm::Workbench
