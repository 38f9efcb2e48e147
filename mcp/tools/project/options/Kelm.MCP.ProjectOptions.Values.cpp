#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Values.h"

#include "platform/runtime/Exceptions.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm::Mcp {

namespace {

auto HasKey(std::string_view AKey)
{
    return [AKey](const std::string& AEntry) { return SameText(EntryKey(AEntry), TrimView(AKey)); };
}

} // namespace

TStringArray SplitListValue(std::string_view AText)
{
    return SplitTrimmed(AText, ";");
}

std::string EntryKey(std::string_view AEntry)
{
    return Trim(AEntry.substr(0, AEntry.find('=')));
}

std::string EntryValue(std::string_view AEntry)
{
    const size_t equals = AEntry.find('=');
    return equals == AEntry.npos ? "" : std::string(AEntry.substr(equals + 1));
}

std::string KeyValueOf(std::string_view AText, std::string_view AKey)
{
    const auto entries = SplitListValue(AText);
    const auto entry = std::ranges::find_if(entries, HasKey(AKey));
    return entry == entries.end() ? "" : EntryValue(*entry);
}

std::string SetKeyValue(std::string_view AText, std::string_view AKey, std::string_view AValue)
{
    auto entries = SplitListValue(AText);
    const auto entry = std::ranges::find_if(entries, HasKey(AKey));
    (entry == entries.end() ? entries.emplace_back() : *entry) = fmt::format("{}={}", TrimView(AKey), AValue);
    return Join(entries, ";");
}

std::string RemoveKeyValue(std::string_view AText, std::string_view AKey)
{
    auto entries = SplitListValue(AText);
    std::erase_if(entries, HasKey(AKey));
    return Join(entries, ";");
}

std::optional<TVersionNumbers> TryParseVersion(std::string_view AText)
{
    TVersionNumbers numbers{};
    const auto pieces = Split(TrimView(AText), '.');
    if (pieces.empty() || pieces.size() > numbers.size())
        return std::nullopt;
    for (size_t i = 0; i < pieces.size(); ++i)
        if ((numbers[i] = StrToIntDef(TrimView(pieces[i]), -1)) < 0)
            return std::nullopt;
    return numbers;
}

TVersionNumbers ParseVersion(std::string_view AText)
{
    if (const auto numbers = TryParseVersion(AText))
        return *numbers;
    throw EArgumentException(fmt::format(R"(Version "{}" is not of the form Major.Minor.Release.Build.)", AText));
}

std::string VersionText(const TVersionNumbers& ANumbers)
{
    return fmt::to_string(fmt::join(ANumbers, "."));
}

std::string NormalizeVersionText(std::string_view AText)
{
    return VersionText(ParseVersion(AText));
}

std::string WithVersionKeys(std::string_view AKeys, std::string_view AVersion)
{
    return SetKeyValue(SetKeyValue(AKeys, FileVersionKey, AVersion), ProductVersionKey, AVersion);
}

std::string VersionKeysMismatchText(std::string_view AVersion, std::string_view AKeys)
{
    TStringArray sentences;
    for (const auto* key : {FileVersionKey, ProductVersionKey})
        if (const auto value = Trim(KeyValueOf(AKeys, key)); !value.empty() && !SameText(value, AVersion))
            sentences.push_back(fmt::format("{}={} in {} does not match the numeric fields ({}).", key, value,
                                            VersionKeysProperty, AVersion));
    return Join(sentences, " ");
}

} // namespace Kelm::Mcp
