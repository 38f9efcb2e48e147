/*
 * Reads the whole file once into nested maps of sections and values. Lookups and edits work on
 * these maps alone, so changes are lost unless Save is called, which writes everything anew.
 */
#include "workbench/core/DesktopFile.h"

#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/runtime/Json.h"

namespace Kelm::Workbench {

TDesktopFile::TDesktopFile(std::string APath) : FPath(std::move(APath))
{
    // An unreadable file and one that does not parse both end as an empty object, so the loops add
    // nothing.
    const auto stored = TJson::TryParse(TryReadFileBytes(FPath).value_or("")).value_or(TJson::Object());
    for (const auto& section : stored.Members())
        for (const auto& value : section.Value.Members())
            FSections[section.Name][value.Name] = value.Value.AsString();
}

void TDesktopFile::Save() const
{
    auto stored = TJson::Object();
    for (const auto& [sectionName, values] : FSections) {
        auto section = TJson::Object();
        for (const auto& [name, value] : values)
            section.Add(name, value);
        stored.Add(sectionName, std::move(section));
    }
    // The folder has to exist before the file can be written into it.
    ForceDirectories(ExtractFileDir(FPath));
    ReplaceFileBytes(FPath, stored.Format());
}

std::optional<std::string> TDesktopFile::FindValue(std::string_view ASection, std::string_view AName) const
{
    const auto section = FSections.find(ASection);
    if (section == FSections.end())
        return std::nullopt;
    const auto value = section->second.find(AName);
    return value == section->second.end() ? std::nullopt : std::optional(value->second);
}

void TDesktopFile::WriteString(std::string_view ASection, std::string_view AName, std::string_view AValue)
{
    FSections[std::string(ASection)][std::string(AName)] = AValue;
}

void TDesktopFile::DeleteKey(std::string_view ASection, std::string_view AName)
{
    // Uses find because operator[] would create the section. A section that loses its last value
    // stays in the map and is saved empty, but the next load does not bring it back.
    if (const auto section = FSections.find(ASection); section != FSections.end())
        section->second.erase(std::string(AName));
}

} // namespace Kelm::Workbench
