/*
 * Keeps the source breakpoints and ties each to a mark in its file's editor while that is open. As
 * long as there is a mark, it tells the current line; Unmark saves that line in the specification,
 * and Mark starts from it again. Changes pass through Changed, which emits OnSet and then renews
 * the mark, while Remove detaches the breakpoint and emits OnRemoved.
 */
#include "workbench/debugger/services/Breakpoints.h"

#include "platform/os/CaseBlind.h"

namespace Kelm::Workbench {

TSourceBreakpoint::TSourceBreakpoint(TBreakpointList& AList, int AId, const std::string& AFileName, int ALine)
    : FList(&AList), FFileName(AFileName), FSpec{AId, LocateFile(AFileName).value_or(AFileName), ALine}
{}

Debug::TBreakpointSpec TSourceBreakpoint::Spec() const
{
    auto spec = FSpec;
    spec.Line = GetLineNumber();
    return spec;
}

int TSourceBreakpoint::GetLineNumber() const
{
    return FEditor ? FEditor->Marks().LineOf(FMark).value_or(FSpec.Line) : FSpec.Line;
}

void TSourceBreakpoint::SetEnabled(bool AValue)
{
    FSpec.Enabled = AValue;
    Changed();
}

void TSourceBreakpoint::SetExpression(const std::string& AValue)
{
    FSpec.Condition = AValue;
    Changed();
}

bool TSourceBreakpoint::GetValidInCurrentProcess() const
{
    return FList && FList->IsValid && FList->IsValid(FSpec.Id);
}

void TSourceBreakpoint::Changed()
{
    // A removed breakpoint still accepts new values, but nobody is told and no mark appears.
    if (!FList)
        return;
    FList->OnSet.Emit(Spec());
    FList->UpdateMark(*this);
}

void TSourceBreakpoint::Mark(TSourceEditor& AEditor, TCodeEditorLineFlag AFlag)
{
    FEditor = &AEditor;
    FMark = AEditor.Marks().Add(AFlag, FSpec.Line);
}

void TSourceBreakpoint::Unmark()
{
    FSpec.Line = GetLineNumber();
    if (const auto editor = std::exchange(FEditor, nullptr))
        editor->Marks().Remove(FMark);
}

TBreakpointList::TBreakpointList(TModuleList& AModules)
    : FModules(AModules), FModuleOpened(AModules.OnModuleOpened.Connect([this](TIdeModule&) { UpdateMarks(); })),
      FModulesClosed(AModules.OnModulesClosed.Connect([this] { UpdateMarks(); }))
{}

TBreakpointList::~TBreakpointList()
{
    // Remove also clears the list pointer in breakpoints that others still hold.
    while (!FItems.empty())
        Remove(*FItems.back());
}

TSourceBreakpoint* TBreakpointList::At(const TSourceEditor& AEditor, int ALine) const
{
    for (const auto& breakpoint : FItems)
        if (breakpoint->IsAt(AEditor, ALine))
            return breakpoint.Get();
    return nullptr;
}

TRef<TSourceBreakpoint> TBreakpointList::Add(const std::string& AFileName, int ALine, const std::string& ACondition)
{
    const auto breakpoint = MakeRef<TSourceBreakpoint>(*this, FNextId++, AFileName, ALine);
    FItems.push_back(breakpoint);
    // Even an empty condition goes through here, since this call emits OnSet and sets the first
    // mark.
    breakpoint->SetExpression(ACondition);
    return breakpoint;
}

void TBreakpointList::Remove(IOTASourceBreakpoint& ABreakpoint)
{
    const auto breakpoint = Supports<TSourceBreakpoint>(&ABreakpoint);
    if (std::erase(FItems, breakpoint) == 0)
        return;
    breakpoint->Unmark();
    breakpoint->FList = nullptr;
    OnRemoved.Emit(breakpoint->FSpec.Id);
}

void TBreakpointList::Toggle(const TSourceEditor& AEditor, int ALine)
{
    if (!At(AEditor, ALine)) {
        Add(AEditor.GetFileName(), ALine);
        return;
    }
    // Add accepts a second breakpoint on the same line, so the loop removes them until none is
    // left.
    while (auto* breakpoint = At(AEditor, ALine))
        Remove(*breakpoint);
}

void TBreakpointList::UpdateMarks()
{
    for (const auto& breakpoint : FItems)
        UpdateMark(*breakpoint);
}

void TBreakpointList::UpdateMark(TSourceBreakpoint& ABreakpoint)
{
    // Also brings the stored line up to date for the test below.
    ABreakpoint.Unmark();
    auto* editor = FModules.FindEditor(ABreakpoint.FSpec.File);
    // A mark cannot lie behind the last line, and would drag the breakpoint there.
    if (!editor || ABreakpoint.FSpec.Line > editor->GetLinesInBuffer())
        return;
    // Without a process nothing counts as invalid. A disabled breakpoint looks disabled whether
    // valid or not.
    const bool invalid = IsValid && !ABreakpoint.GetValidInCurrentProcess();
    ABreakpoint.Mark(*editor, !ABreakpoint.GetEnabled() ? lfDisabledBreakpoint
                              : invalid                 ? lfInvalidBreakpoint
                                                        : lfBreakpoint);
}

} // namespace Kelm::Workbench
