/*
 * Evaluates property groups in document order, so a later value replaces an earlier one and a
 * condition sees only what stands above it. Values are expanded when they are stored, which is why
 * fixed values have to be set before Apply. The readers all go through Text, which asks the fixed
 * values first, then those from files, then the environment.
 */
#include "workbench/configurations/Properties.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Environment.h"
#include "platform/os/Path.h"
#include "workbench/configurations/Condition.h"
#include "workbench/core/Texts.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

// 1,048,576 bytes; a text of exactly this length still passes both checks.
constexpr std::size_t LongestValue = 1 << 20;

bool IsPropertyName(std::string_view AText)
{
    return !AText.empty() && std::ranges::all_of(AText, [](char c) { return IsAsciiAlnum(c) || c == '_'; });
}

} // namespace

void CheckPropertySize(std::string_view AText)
{
    if (AText.size() > LongestValue)
        throw TrError<EConvertError>("A project option grows without bounds when its macros are expanded.",
                                     "Eine Projektoption wächst beim Ersetzen ihrer Makros unbegrenzt.");
}

void CheckStoredValueSize(std::string_view AProperty, std::string_view AValue)
{
    if (AValue.size() > LongestValue)
        throw TrError<EConvertError>("The value of %s is too long for a project option: %d bytes, at most %d.",
                                     "Der Wert von %s ist für eine Projektoption zu lang: %d Bytes, höchstens %d.",
                                     AProperty, AValue.size(), LongestValue);
}

// With A as "x", a later A of "$(A);y" becomes "x;y". The conditions inside a group that does not
// hold are not evaluated, so they are not recorded as skipped either.
void TProperties::Apply(const TXmlElement& ARoot)
{
    for (const auto& group : ARoot.Children("PropertyGroup"))
        if (Holds(group))
            for (const auto& property : group.Children())
                if (Holds(property))
                    FValues[property.Name()] = Expand(property.Text());
}

bool TProperties::Holds(const TXmlElement& AElement)
{
    const auto condition = AElement.Attribute("Condition");
    const auto holds =
        EvaluateCondition(condition, {[this](std::string_view AText) { return Expand(AText); }, FFolder});
    if (!holds)
        FSkippedConditions.push_back(condition);
    return holds.value_or(false);
}

std::string TProperties::Text(std::string_view AName) const
{
    // A property that is set to an empty text ends the search and so hides an environment variable
    // of the same name.
    for (const auto* values : {&FFixed, &FValues})
        if (const auto found = values->find(AName); found != values->end())
            return found->second;
    return GetEnvironmentVariable(AName);
}

std::string TProperties::Expand(std::string_view AText) const
{
    std::string expanded;
    for (auto start = AText.find("$("); start != std::string_view::npos; start = AText.find("$(")) {
        expanded += AText.substr(0, start);
        AText.remove_prefix(start + 2);
        const auto end = AText.find(')');
        if (end != std::string_view::npos && IsPropertyName(AText.substr(0, end))) {
            expanded += Text(AText.substr(0, end));
            AText.remove_prefix(end + 1);
        } else {
            // Keeps the "$(" as text and goes on right behind it, so a macro further in is still
            // replaced: with Config as "Debug", "$(x y$(Config))" becomes "$(x yDebug)".
            expanded += "$(";
        }
        // Checked after each macro, since repeated doubling such as "$(A)$(A)" takes a single byte
        // past the limit in 21 steps.
        CheckPropertySize(expanded);
    }
    return expanded.append(AText);
}

bool TProperties::IsOn(std::string_view AName, bool ADefault) const
{
    const auto text = Trim(Text(AName));
    // "1" is on; "0", "-1" and "yes" are off.
    return text.empty() ? ADefault : SameText(text, "true") || StrToIntDef(text, 0) > 0;
}

TStringArray TProperties::List(std::string_view AName) const
{
    TStringArray entries;
    for (auto& entry : SplitTrimmed(Text(AName), ";"))
        if (std::ranges::find(entries, entry) == entries.end())
            entries.push_back(std::move(entry));
    return entries;
}

TStringArray TProperties::Paths(std::string_view AName) const
{
    // Duplicates are dropped before the paths are resolved, so two spellings of one folder both
    // stay.
    auto paths = List(AName);
    for (auto& path : paths)
        path = Resolve(path);
    return paths;
}

std::string TProperties::Resolve(std::string_view APath) const
{
    const auto path = ReplaceAll(TrimView(APath), "\"", "");
    return path.empty() ? FFolder : ExpandFileNameCase(path, FFolder);
}

} // namespace Kelm::Workbench
