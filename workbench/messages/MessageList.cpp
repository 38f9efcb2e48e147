/*
 * Holds the message lines by group and tells listeners of changes through signals. Titles, custom
 * messages and problems all become a TMessageLine that passes through Add, which makes room in a
 * full group, appends the line and then emits. Calls that name no group go to the build group.
 */
#include "workbench/messages/MessageList.h"

#include "platform/runtime/Text.h"
#include "workbench/core/IndexedItem.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

// Lines without a CompilerMessage, such as titles, are left out.
std::vector<TCompilerMsgLine> TMessageGroup::GetCompilerMessages() const
{
    std::vector<TCompilerMsgLine> messages;
    for (const auto& line : FLines)
        if (!line.CompilerMessage.empty())
            messages.push_back({line.Kind, line.FileName, line.Line, line.Column, line.CompilerMessage});
    return messages;
}

namespace {

std::string RemovedOutputText(const TRemovedOutput& ARemoved)
{
    // A run from 7 to 7 gets the singular text, one from 7 to 9 the plural.
    if (ARemoved.First == ARemoved.Last)
        return TrFormat("(Line %d of the output of %s was removed from this tab.)",
                        "(Zeile %d der Ausgabe von %s wurde aus diesem Reiter entfernt.)", ARemoved.First,
                        ARemoved.Output);
    return TrFormat("(Lines %d to %d of the output of %s were removed from this tab.)",
                    "(Die Zeilen %d bis %d der Ausgabe von %s wurden aus diesem Reiter entfernt.)", ARemoved.First,
                    ARemoved.Last, ARemoved.Output);
}

} // namespace

void TMessageGroup::RemoveOldestLines(std::size_t ACount)
{
    // The qualifier is needed: inside the class, the plain name would find this method instead of
    // the shared function.
    Kelm::RemoveOldestLines(FLines, ACount, FRemoved, RemovedOutputText, [](std::size_t ARemoved) {
        return TrFormat("(%d earlier lines were removed from this tab.)",
                        "(%d frühere Zeilen wurden aus diesem Reiter entfernt.)", ARemoved);
    });
}

// The order matters: BuildGroup and OutputGroup take their groups by index 0 and 1.
TMessageList::TMessageList()
    : FGroups{MakeRef<TMessageGroup>(Tr("Build", "Erzeugen")), MakeRef<TMessageGroup>(Tr("Output", "Ausgabe"))}
{}

void TMessageList::Add(TMessageGroup& AGroup, TMessageLine ALine)
{
    // At 4,000 lines, removal of 2,000 is asked for at once, so that a busy group is not trimmed
    // for each new line.
    if (AGroup.FLines.size() >= MostAddOnLines && &AGroup != &BuildGroup()) {
        AGroup.RemoveOldestLines(MostAddOnLines / 2);
        // Emitted before the new line is appended, so listeners first catch up with the removal
        // and then see one line added at the end.
        OnLinesRemoved.Emit(AGroup);
    }
    AGroup.FLines.push_back(std::move(ALine));
    OnLineAdded.Emit(AGroup);
}

void TMessageList::Clear(TMessageGroup& AGroup)
{
    AGroup.FRemoved = 0;
    // The old lines live on in this local until the method returns, so add-on objects they hold
    // are not released before the listeners have seen the empty group.
    const auto lines = std::exchange(AGroup.FLines, {});
    OnLinesRemoved.Emit(AGroup);
}

void TMessageList::AddProblem(const std::string& AText)
{
    Add(OutputGroup(), {.Text = AText, .Kind = otamkError});
    Reveal(OutputGroup());
}

void TMessageList::ReleaseCustomLines()
{
    for (const auto& group : FGroups)
        for (auto& line : group->FLines)
            line.Custom = nullptr;
}

TRef<IOTAMessageGroup> TMessageList::GetMessageGroup(int AIndex) const
{
    return ItemAt(FGroups, AIndex);
}

TRef<IOTAMessageGroup> TMessageList::GetGroup(const std::string& AName) const
{
    for (const auto& group : FGroups)
        if (SameText(group->GetGroupName(), AName))
            return group;
    return nullptr;
}

TRef<IOTAMessageGroup> TMessageList::AddMessageGroup(const std::string& AName)
{
    // A known name returns its group without OnGroupAdded, so asking twice makes no second one.
    if (auto existing = GetGroup(AName))
        return existing;
    const auto group = FGroups.emplace_back(MakeRef<TMessageGroup>(AName));
    OnGroupAdded.Emit(*group);
    return group;
}

void TMessageList::AddTitleMessage(const std::string& AText, const TRef<IOTAMessageGroup>& AGroup)
{
    Add(Resolve(AGroup), {.Text = AText});
}

void TMessageList::AddCustomMessage(TRef<IOTACustomMessage> AMessage, const TRef<IOTAMessageGroup>& AGroup)
{
    if (!AMessage)
        return;
    // Text and place are read once, here; that is why the line can still be shown after
    // ReleaseCustomLines has dropped the object.
    TMessageLine line{AMessage->GetLineText(),     otamkInfo, AMessage->GetFileName(), AMessage->GetLineNumber(),
                      AMessage->GetColumnNumber(), AMessage};
    if (const auto output = Supports<INTAOutputMessage>(AMessage))
        line.Output = TOutputLinePlace{output->GetOutputName(), output->GetOutputLineNumber()};
    Add(Resolve(AGroup), std::move(line));
}

void TMessageList::ClearAllMessages()
{
    // Loops over a copy, since a listener that adds a group during Clear could otherwise
    // invalidate the iteration.
    for (const auto& group : std::vector(FGroups))
        Clear(*group);
}

TMessageGroup& TMessageList::Resolve(const TRef<IOTAMessageGroup>& AGroup) const
{
    // A group that is not a TMessageGroup makes the cast throw std::bad_cast.
    return AGroup ? dynamic_cast<TMessageGroup&>(*AGroup) : BuildGroup();
}

} // namespace Kelm::Workbench
