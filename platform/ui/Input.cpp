/*
 * Converts shortcuts between packed integers and their text, and handles "&" marks in captions.
 * Writing and reading share KeyName and the modifier table, so text that one direction produces
 * can be read by the other.
 */
#include "platform/ui/Input.h"

#include "platform/runtime/Text.h"

namespace Kelm {
namespace {

constexpr std::pair<int, std::string_view> KeyNames[] = {
    {vkBack, "BkSp"},   {vkTab, "Tab"},    {vkReturn, "Enter"}, {vkPause, "Pause"}, {vkEscape, "Esc"},
    {vkSpace, "Space"}, {vkPrior, "PgUp"}, {vkNext, "PgDn"},    {vkEnd, "End"},     {vkHome, "Home"},
    {vkLeft, "Left"},   {vkUp, "Up"},      {vkRight, "Right"},  {vkDown, "Down"},   {vkInsert, "Ins"},
    {vkDelete, "Del"},  {vkAdd, "+"},      {vkSubtract, "-"}};

constexpr std::pair<TShortCut, std::string_view> ModifierNames[] = {
    {scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

constexpr int KeyMask = 0xFF;

std::string KeyName(int AKey)
{
    if (AKey >= vkF1 && AKey <= vkF12)
        return "F" + std::to_string(AKey - vkF1 + 1);
    if (const auto character = static_cast<char>(AKey); IsAsciiUpper(character) || IsAsciiDigit(character))
        return {character};
    const auto* named = std::ranges::find(KeyNames, AKey, &std::pair<int, std::string_view>::first);
    return named == std::end(KeyNames) ? std::string() : std::string(named->second);
}

} // namespace

TShortCut ShortCut(int AKey, TShiftState AShift)
{
    return AKey | (AShift.Has(ssShift) ? scShift : 0) | (AShift.Has(ssCtrl) ? scCtrl : 0) |
           (AShift.Has(ssAlt) ? scAlt : 0);
}

std::string ShortCutToText(TShortCut AShortCut)
{
    // A key without a name gives an empty text, even when modifier bits are set.
    const auto key = KeyName(AShortCut & KeyMask);
    std::string text;
    for (const auto& [bit, name] : ModifierNames)
        if ((AShortCut & bit) != 0 && !key.empty())
            text += name;
    return text + key;
}

TShortCut TextToShortCut(std::string_view AText)
{
    // Each call strips one prefix, so modifiers may come in any order. "Ctrl+C" leaves "C", which
    // is 0x43, and returns 0x4043; a bare "Ctrl+" gives 0.
    for (const auto& [bit, name] : ModifierNames) {
        if (StartsWithText(AText, name)) {
            const auto rest = TextToShortCut(AText.substr(name.size()));
            return rest == 0 ? 0 : rest | bit;
        }
    }
    // Unnamed codes yield an empty name, so an empty text must not reach the comparison.
    for (int key = 1; key <= KeyMask && !AText.empty(); ++key)
        if (SameText(KeyName(key), AText))
            return key;
    return 0;
}

std::string StripHotkey(std::string_view ACaption)
{
    std::string text;
    // The inner increment steps past the mark and keeps what follows: "A&&B" gives "A&B", and a
    // lone "&" at the end is dropped.
    for (std::size_t i = 0; i < ACaption.size(); ++i)
        if (ACaption[i] != '&' || ++i < ACaption.size())
            text += ACaption[i];
    return text;
}

std::string QuoteHotkeys(std::string_view AText)
{
    return ReplaceAll(AText, "&", "&&");
}

} // namespace Kelm
