/*
 * Parses, formats and checks the option values that have an inner structure, above all versions,
 * which exist both as four numbers and as texts in a key block.
 */
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Values.h"

#include "platform/pascal/KeyLists.h"
#include "platform/runtime/Exceptions.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm::Mcp {

TStringArray SplitListValue(std::string_view AText)
{
    return SplitTrimmed(AText, ";");
}

std::optional<TVersionNumbers> TryParseVersion(std::string_view AText)
{
    // Starts at zero, so parts that are left out stay 0: "1.2" gives 1, 2, 0, 0.
    TVersionNumbers numbers{};
    const auto pieces = Split(TrimView(AText), '.');
    if (pieces.empty() || pieces.size() > numbers.size())
        return std::nullopt;
    // The default of -1 makes a blank or non-numeric part fail the same test as a negative number,
    // so "1..2" and "1.x" are both refused.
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
    using enum Pascal::TKeySpelling;
    // The calls are nested so that the second key is set in the block that already has the first.
    return Pascal::SetKeyListValue(Pascal::SetKeyListValue(AKeys, FileVersionKey, AVersion, ksGiven), ProductVersionKey,
                                   AVersion, ksGiven);
}

std::string VersionKeysMismatchText(std::string_view AVersion, std::string_view AKeys)
{
    TStringArray sentences;
    for (const auto* key : {FileVersionKey, ProductVersionKey})
        if (const auto value = Trim(Pascal::KeyListValue(AKeys, key)); !value.empty() && !SameText(value, AVersion))
            sentences.push_back(fmt::format("{}={} in {} does not match the numeric fields ({}).", key, value,
                                            VersionKeysProperty, AVersion));
    return Join(sentences, " ");
}

} // namespace Kelm::Mcp
