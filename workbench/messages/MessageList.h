// The lines of the message view, by group. No widgets. Main thread only.
#pragma once

#include "platform/ide/CompilerMessages.h"
#include "platform/runtime/TrimmedLines.h"
#include "platform/ui/core/Events.h"

#include <optional>
#include <vector>

namespace Kelm::Workbench {

struct TMessageLine
{
    std::string Text;
    TOTAMessageKind Kind = otamkInfo;
    /// Where a double click goes: a full path, or empty.
    std::string FileName;
    int Line = 0;
    int Column = 0;
    /// The add-on's own object, if the line came from one.
    TRef<IOTACustomMessage> Custom;
    /// Of a compiler's message: its code and text, without the place.
    std::string CompilerMessage;
    /// Of a line of a program's output that an add-on passed on.
    std::optional<TOutputLinePlace> Output = {};
    /// Of the note that stands where the group removed lines of an output.
    std::optional<TRemovedOutput> RemovedOutput = {};
};

class TMessageGroup : public TInterfacedObject<IOTAMessageGroup, INTACompilerMessages>
{
public:
    explicit TMessageGroup(std::string AName) : FName(std::move(AName)) {}

    std::string GetGroupName() const override { return FName; }
    std::vector<TCompilerMsgLine> GetCompilerMessages() const override;
    const std::vector<TMessageLine>& Lines() const { return FLines; }

private:
    friend class TMessageList;
    std::string FName;
    /// Makes room for newer lines: lines of output first, each run of them replaced by a note saying which went, and
    /// only then the oldest other lines, which the first line counts.
    void RemoveOldestLines(std::size_t ACount);

    std::vector<TMessageLine> FLines;
    /// Lines other than output that made room for newer ones, which the first line counts.
    std::size_t FRemoved = 0;
};

class TMessageList : public TInterfacedObject<IOTAMessageServices>
{
public:
    /// An add-on may log for weeks, and a debugged program print without end, so their groups keep only the newest
    /// lines: each, with its row in the view, takes half a KiB. Lines of a program's output go before any other.
    /// Those of a build are never dropped.
    static constexpr std::size_t MostAddOnLines = 4'000;

    TMessageList();

    const std::vector<TRef<TMessageGroup>>& Groups() const { return FGroups; }
    TMessageGroup& BuildGroup() const { return *FGroups[0]; }
    TMessageGroup& OutputGroup() const { return *FGroups[1]; }

    void Add(TMessageGroup& AGroup, TMessageLine ALine);
    void Clear(TMessageGroup& AGroup);
    /// Brings the message view to the front, on that group.
    void Reveal(TMessageGroup& AGroup) { OnReveal.Emit(AGroup); }
    /// A line about something that the workbench could not do, brought to the user's eyes.
    void AddProblem(const std::string& AText);
    /// Lets go of the add-ons' objects and keeps their texts; called before the add-ons are unloaded.
    void ReleaseCustomLines();

    int GetMessageGroupCount() const override { return static_cast<int>(FGroups.size()); }
    TRef<IOTAMessageGroup> GetMessageGroup(int AIndex) const override;
    TRef<IOTAMessageGroup> GetGroup(const std::string& AName) const override;
    TRef<IOTAMessageGroup> AddMessageGroup(const std::string& AName) override;
    void AddTitleMessage(const std::string& AText, const TRef<IOTAMessageGroup>& AGroup = {}) override;
    void AddCustomMessage(TRef<IOTACustomMessage> AMessage, const TRef<IOTAMessageGroup>& AGroup = {}) override;
    void ClearMessageGroup(const TRef<IOTAMessageGroup>& AGroup) override { Clear(Resolve(AGroup)); }
    void ClearAllMessages() override;

    TSignal<TMessageGroup&> OnGroupAdded;
    /// The group's last line is new.
    TSignal<TMessageGroup&> OnLineAdded;
    /// All of the group's lines are gone, or its oldest ones.
    TSignal<TMessageGroup&> OnLinesRemoved;
    TSignal<TMessageGroup&> OnReveal;

private:
    TMessageGroup& Resolve(const TRef<IOTAMessageGroup>& AGroup) const;

    std::vector<TRef<TMessageGroup>> FGroups;
};

} // namespace Kelm::Workbench
