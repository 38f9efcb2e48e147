/*
 * Writes a numbered array back into its to-do without losing what the codec does not know, and
 * keeps the highest number ever used beside it. Write takes both the old numbers and the unknown
 * members from the stored array, so it reads them before it replaces that array.
 */
#include "todo/model/Kelm.Drav.NumberedList.h"

#include "platform/runtime/Text.h"
#include "todo/model/Kelm.Drav.Members.h"

namespace Kelm::Drav {

void TNumberedList::Write(TJson& ATodo, TJson AEntries, const TRewrite& ARewritten) const
{
    // Taken before the array changes, so a removed id is not given again. With L1 and L3 stored
    // and only L1 written back, the sequence stays 3 and the next new entry becomes L4.
    int highest = HighestNumber(ATodo);
    for (auto& entry : AEntries.EditItems()) {
        highest = std::max(highest, NumberOf(entry["id"].Text()));
        CarryOverUnknownMembers(ATodo[Member], entry, ARewritten);
    }
    if (AEntries.Count() == 0)
        ATodo.Remove(Member);
    else
        ATodo.Replace(Member, std::move(AEntries));
    // A to-do that never had a numbered entry gets no sequence member.
    if (highest > 0)
        ATodo.Replace(SequenceMember, highest);
}

std::string TNumberedList::ProblemAt(size_t AIndex, std::string_view AProblem) const
{
    return Format(RuntimePattern(Wordings->EntryAt.English), AIndex + 1, AProblem);
}

TProblem
TNumberedList::CheckSingleLine(std::initializer_list<std::pair<std::string_view, std::string_view>> AFields) const
{
    for (const auto& [name, value] : AFields)
        if (value.find_first_of(CrLf) != std::string_view::npos)
            return Format(RuntimePattern(Wordings->LineBreak.English), name);
    return std::nullopt;
}

int TNumberedList::HighestNumber(const TJson& ATodo) const
{
    // The remembered number may be absent, negative or behind the ids after an edit by hand, so
    // the entries are counted too.
    int highest = std::max(0, ReadInteger(ATodo[SequenceMember]));
    for (const auto& entry : ATodo[Member].Items())
        highest = std::max(highest, NumberOf(entry["id"].Text()));
    return highest;
}

void TNumberedList::CarryOverUnknownMembers(const TJson& AStoredEntries, TJson& AEntry,
                                            const TRewrite& ARewritten) const
{
    // Compared without the id, since the entry may have been given one only after it was read.
    TJson content = AEntry;
    content.Remove("id");
    const auto& stored = AStoredEntries.Items();
    const auto& id = AEntry["id"].Text();
    auto origin = std::ranges::find_if(
        stored, [&](const TJson& AStored) { return !id.empty() && SameText(AStored["id"].Text(), id); });
    // An entry written by hand may have had no id so far.
    if (origin == stored.end())
        origin = std::ranges::find(stored, content, ARewritten);
    if (origin == stored.end())
        return;
    for (const auto& member : origin->Members())
        if (!IsOneOf(member.Name, KnownMembers))
            AEntry.Add(member.Name, member.Value);
}

} // namespace Kelm::Drav
