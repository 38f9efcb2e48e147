// What a to-do's links and its criteria have in common: each is an array of objects whose ids ("L3", "C1") are
// never given twice, beside a member that remembers the highest number. Any thread.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "todo/model/Kelm.Drav.Vocabulary.h"

#include <algorithm>
#include <functional>

namespace Kelm::Drav {

/// The outcome of merging a dialog's edits into the list that is stored now.
template <typename TEntry>
struct TMergeResult
{
    TProblem Problem{};
    std::vector<TEntry> Entries{};
    bool Unchanged = false; ///< Entries is the stored list, which need not be written.
};

template <typename TEntry>
std::optional<size_t> IndexOfId(const std::vector<TEntry>& AEntries, std::string_view AId)
{
    const auto found = std::ranges::find_if(AEntries, [&](const TEntry& AEntry) { return SameText(AEntry.Id, AId); });
    return found == AEntries.end() ? std::nullopt : std::optional<size_t>(found - AEntries.begin());
}

/// An empty id finds nothing.
template <typename TEntry>
const TEntry* FindById(const std::vector<TEntry>& AEntries, std::string_view AId)
{
    const auto index = AId.empty() ? std::nullopt : IndexOfId(AEntries, AId);
    return index ? &AEntries[*index] : nullptr;
}

/// Appends the stored entries that somebody added after the dialog had loaded its list. Entries written by hand may
/// have no id; ASameContent tells those apart.
template <typename TEntry>
void AppendAddedMeanwhile(std::vector<TEntry>& AMerged, const std::vector<TEntry>& AStored,
                          const std::vector<TEntry>& ALoaded, const std::vector<TEntry>& AInput, auto ASameContent)
{
    for (const auto& stored : AStored) {
        const auto isStored = [&](const TEntry& AEntry) {
            return stored.Id.empty() ? ASameContent(AEntry, stored) : SameText(AEntry.Id, stored.Id);
        };
        if (std::ranges::none_of(ALoaded, isStored) && std::ranges::none_of(AInput, isStored))
            AMerged.push_back(stored);
    }
}

struct TNumberedList
{
    const TDravListWordings* Wordings;
    std::string_view Member;
    std::string_view SequenceMember;
    char IdPrefix;
    /// The members of an entry that the codec knows. Any other survives a rewrite.
    TWords KnownMembers;
    /// The number in an id; 0 if it has none.
    int (*NumberOf)(std::string_view AId);

    template <typename TEntry>
    void AssignMissingIds(const TJson& ATodo, std::vector<TEntry>& AEntries) const
    {
        int64_t number = HighestNumber(ATodo);
        for (const auto& entry : AEntries)
            number = std::max<int64_t>(number, NumberOf(entry.Id));
        for (auto& entry : AEntries)
            if (entry.Id.empty())
                entry.Id = IdPrefix + std::to_string(++number);
    }

    /// The first entry that AValidate objects to or that repeats an id.
    template <typename TEntry>
    TProblem Validate(const std::vector<TEntry>& AEntries, auto AValidate) const
    {
        for (size_t index = 0; index < AEntries.size(); ++index) {
            if (const TProblem problem = AValidate(AEntries[index]))
                return ProblemAt(index, *problem);
            if (const auto& id = AEntries[index].Id; !id.empty() && IndexOfId(AEntries, id) != index)
                return Format(RuntimePattern(Wordings->DuplicateId.English), id);
        }
        return std::nullopt;
    }

    template <typename TEntry>
    TProblem FindDuplicateId(const std::vector<TEntry>& AEntries) const
    {
        return Validate(AEntries, [](const TEntry&) { return TProblem(); });
    }

    /// "Link 2: ..." for the index 1.
    std::string ProblemAt(size_t AIndex, std::string_view AProblem) const;
    /// Objects to the first field, given as name and value, that holds a line break.
    TProblem CheckSingleLine(std::initializer_list<std::pair<std::string_view, std::string_view>> AFields) const;

protected:
    using TRewrite = std::function<TJson(const TJson& AEntry)>;

    /// Replaces the array, or removes it when AEntries is empty. Both members move to the end of the to-do.
    /// ARewritten gives a stored entry as the codec would write it.
    void Write(TJson& ATodo, TJson AEntries, const TRewrite& ARewritten) const;

private:
    int HighestNumber(const TJson& ATodo) const;
    void CarryOverUnknownMembers(const TJson& AStoredEntries, TJson& AEntry, const TRewrite& ARewritten) const;
};

/// The list with the codec's stored form of one entry: `LinkList`, `CriterionList`.
template <typename TEntry>
struct TNumberedEntries : TNumberedList
{
    TEntry (*FromJson)(const TJson& AObject);
    TJson (*ToJson)(const TEntry& AEntry);

    /// Skips what is not an object.
    std::vector<TEntry> Read(const TJson& ATodo) const
    {
        std::vector<TEntry> entries;
        for (const auto& item : ATodo[Member].Items())
            if (item.IsObject())
                entries.push_back(FromJson(item));
        return entries;
    }

    /// Replaces the array, or removes it when AEntries is empty. Both members move to the end of the to-do.
    void Write(TJson& ATodo, const std::vector<TEntry>& AEntries) const
    {
        TNumberedList::Write(ATodo, TJson::ArrayOf(AEntries, ToJson),
                             [this](const TJson& AEntry) { return ToJson(FromJson(AEntry)); });
    }
};

} // namespace Kelm::Drav
