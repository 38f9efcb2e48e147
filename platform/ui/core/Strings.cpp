#include "platform/ui/core/Strings.h"

#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/core/Errors.h"

#include <fmt/format.h>

namespace Kelm {

void CheckListIndex(int AIndex, std::size_t ACount)
{
    if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= ACount)
        throw EListError(fmt::format("List index out of bounds ({})", AIndex));
}

int IndexAfterChange(int AIndex, TListChange AChange, int AChangedIndex)
{
    if (AChange == lcReset || (AChange == lcDeleted && AIndex == AChangedIndex))
        return -1;
    if (AChange == lcReplaced || AIndex < AChangedIndex)
        return AIndex;
    return AChange == lcInserted ? AIndex + 1 : AIndex - 1;
}

const TClassInfo& TStrings::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TStrings, TPersistent>("TStrings").InUnit("System.Classes");
    return info;
}

int TStrings::Add(const std::string& AText)
{
    const int index = Count();
    Insert(index, AText);
    return index;
}

int TStrings::AddObject(const std::string& AText, TPersistent* AObject)
{
    const int index = Add(AText);
    PutObject(index, AObject);
    return index;
}

TPersistent* TStrings::Objects(int AIndex) const
{
    CheckListIndex(AIndex, static_cast<std::size_t>(Count()));
    return nullptr;
}

void TStrings::PutObject(int AIndex, TPersistent* /*AObject*/)
{
    CheckListIndex(AIndex, static_cast<std::size_t>(Count()));
    throw EListError("The list keeps no objects");
}

int TStrings::IndexOfObject(const TPersistent* AObject) const
{
    for (int i = 0, count = Count(); i < count; ++i)
        if (Objects(i) == AObject)
            return i;
    return -1;
}

int TStrings::IndexOf(std::string_view AText) const
{
    for (int i = 0, count = Count(); i < count; ++i)
        if (SameText(Get(i), AText))
            return i;
    return -1;
}

std::vector<std::string> TStrings::ToVector() const
{
    std::vector<std::string> lines;
    for (int i = 0, count = Count(); i < count; ++i)
        lines.push_back(Get(i));
    return lines;
}

std::string TStrings::Text() const
{
    return Count() == 0 ? std::string() : Join(ToVector(), CrLf) + CrLf;
}

void TStrings::SetText(std::string_view AText)
{
    Assign(SplitLines(AText));
}

int TStringList::Count() const
{
    return static_cast<int>(FLines.size());
}

std::string TStringList::Get(int AIndex) const
{
    CheckListIndex(AIndex, FLines.size());
    return FLines[AIndex];
}

void TStringList::Put(int AIndex, const std::string& AText)
{
    CheckListIndex(AIndex, FLines.size());
    FLines[AIndex] = AText;
    Changed.Emit(lcReplaced, AIndex);
}

void TStringList::Insert(int AIndex, const std::string& AText)
{
    CheckListIndex(AIndex, FLines.size() + 1);
    FLines.insert(FLines.begin() + AIndex, AText);
    FObjects.insert(FObjects.begin() + AIndex, nullptr);
    Changed.Emit(lcInserted, AIndex);
}

void TStringList::Delete(int AIndex)
{
    CheckListIndex(AIndex, FLines.size());
    FLines.erase(FLines.begin() + AIndex);
    FObjects.erase(FObjects.begin() + AIndex);
    Changed.Emit(lcDeleted, AIndex);
}

void TStringList::Assign(std::vector<std::string> ALines)
{
    FLines = std::move(ALines);
    FObjects.assign(FLines.size(), nullptr);
    Changed.Emit(lcReset, 0);
}

TPersistent* TStringList::Objects(int AIndex) const
{
    CheckListIndex(AIndex, FObjects.size());
    return FObjects[AIndex];
}

void TStringList::PutObject(int AIndex, TPersistent* AObject)
{
    CheckListIndex(AIndex, FObjects.size());
    FObjects[AIndex] = AObject;
}

} // namespace Kelm
