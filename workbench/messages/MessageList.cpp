#include "workbench/messages/MessageList.h"

#include "platform/runtime/Text.h"
#include "workbench/core/IndexedItem.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

std::vector<TCompilerMsgLine> TMessageGroup::GetCompilerMessages() const
{
    std::vector<TCompilerMsgLine> messages;
    for (const auto& line : FLines)
        if (!line.CompilerMessage.empty())
            messages.push_back({line.Kind, line.FileName, line.Line, line.Column, line.CompilerMessage});
    return messages;
}

TMessageList::TMessageList()
    : FGroups{MakeRef<TMessageGroup>(Tr("Build", "Erzeugen")), MakeRef<TMessageGroup>(Tr("Output", "Ausgabe"))}
{}

void TMessageList::Add(TMessageGroup& AGroup, TMessageLine ALine)
{
    if (auto& lines = AGroup.FLines;
        lines.size() >= MostAddOnLines && &AGroup != &BuildGroup() && &AGroup != &OutputGroup()) {
        // The first line says how many went before it, also when it is itself one of those that go now.
        const auto removed = MostAddOnLines / 2 - (AGroup.FRemoved > 0 ? 1 : 0);
        lines.erase(lines.begin(), lines.begin() + MostAddOnLines / 2);
        AGroup.FRemoved += removed;
        lines.insert(lines.begin(), {.Text = TrFormat("(%d earlier lines were removed from this tab.)",
                                                      "(%d frühere Zeilen wurden aus diesem Reiter entfernt.)",
                                                      static_cast<int>(AGroup.FRemoved))});
        OnLinesRemoved.Emit(AGroup);
    }
    AGroup.FLines.push_back(std::move(ALine));
    OnLineAdded.Emit(AGroup);
}

void TMessageList::Clear(TMessageGroup& AGroup)
{
    AGroup.FRemoved = 0;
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
    if (AMessage)
        Add(Resolve(AGroup), {AMessage->GetLineText(), otamkInfo, AMessage->GetFileName(), AMessage->GetLineNumber(),
                              AMessage->GetColumnNumber(), AMessage});
}

void TMessageList::ClearAllMessages()
{
    for (const auto& group : std::vector(FGroups))
        Clear(*group);
}

TMessageGroup& TMessageList::Resolve(const TRef<IOTAMessageGroup>& AGroup) const
{
    return AGroup ? dynamic_cast<TMessageGroup&>(*AGroup) : BuildGroup();
}

} // namespace Kelm::Workbench
