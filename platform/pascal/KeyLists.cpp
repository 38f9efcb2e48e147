/*
 * Reads and edits text of the form "A=1;B=2" without keeping any state: each call splits the text
 * anew, and the editing calls join the items again. HasKey gives reading, setting and removing the
 * same idea of equal keys. Joining writes the trimmed items back, so an edit also tidies blanks
 * around other items.
 */
#include "platform/pascal/KeyLists.h"

#include <algorithm>

namespace Kelm::Pascal {

namespace {

auto HasKey(std::string_view AKey)
{
    // Holds only a view of the key, which must outlive the predicate.
    return [AKey](const std::string& AItem) { return SameText(KeyListKey(AItem), TrimView(AKey)); };
}

} // namespace

TStringArray KeyListItems(std::string_view AText)
{
    return SplitTrimmed(AText, ";");
}

std::string KeyListKey(std::string_view AItem)
{
    return Trim(AItem.substr(0, AItem.find('=')));
}

std::string KeyListItemValue(std::string_view AItem)
{
    const size_t equals = AItem.find('=');
    // Only the first "=" divides, so "a=b=c" has the value "b=c".
    return equals == AItem.npos ? "" : std::string(AItem.substr(equals + 1));
}

std::string KeyListValue(std::string_view AText, std::string_view AKey)
{
    const auto items = KeyListItems(AText);
    const auto item = std::ranges::find_if(items, HasKey(AKey));
    return item == items.end() ? "" : KeyListItemValue(*item);
}

TKeyListPairs KeyListPairs(std::string_view AText, std::string_view ASeparators)
{
    TKeyListPairs pairs;
    for (const auto& item : SplitTrimmed(AText, ASeparators)) {
        if (item.find('=') == item.npos)
            continue;
        auto key = KeyListKey(item);
        if (std::ranges::none_of(pairs, [&](const auto& APair) { return SameText(APair.first, key); }))
            pairs.emplace_back(std::move(key), KeyListItemValue(item));
    }
    return pairs;
}

std::string SetKeyListValue(std::string_view AText, std::string_view AKey, std::string_view AValue,
                            TKeySpelling ASpelling)
{
    auto items = KeyListItems(AText);
    const auto item = std::ranges::find_if(items, HasKey(AKey));
    const bool found = item != items.end();
    // Copied before emplace_back below can move the items. With "companyname=X" stored and
    // "CompanyName" given, ksStored writes "companyname" and ksGiven "CompanyName".
    const auto key = found && ASpelling == TKeySpelling::ksStored ? KeyListKey(*item) : Trim(AKey);
    (found ? *item : items.emplace_back()) = key + "=" + std::string(AValue);
    return Join(items, ";");
}

std::string RemoveKeyListValue(std::string_view AText, std::string_view AKey)
{
    auto items = KeyListItems(AText);
    // Takes out every item with the key, where SetKeyListValue changes just the first.
    std::erase_if(items, HasKey(AKey));
    return Join(items, ";");
}

} // namespace Kelm::Pascal
