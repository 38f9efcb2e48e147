// The source breakpoints of this run of the workbench, and their marks in the editors' margins. Main thread only.
#pragma once

#include "workbench/debugger/engine/SessionTypes.h"
#include "workbench/modules/ModuleList.h"

namespace Kelm::Workbench {

class TBreakpointList;

class TSourceBreakpoint : public TInterfacedObject<IOTASourceBreakpoint>
{
public:
    TSourceBreakpoint(TBreakpointList& AList, int AId, const std::string& AFileName, int ALine);

    Debug::TBreakpointSpec Spec() const;
    bool IsAt(const TSourceEditor& AEditor, int ALine) const { return FEditor == &AEditor && GetLineNumber() == ALine; }

    std::string GetFileName() const override { return FFileName; }
    int GetLineNumber() const override;
    bool GetEnabled() const override { return FSpec.Enabled; }
    void SetEnabled(bool AValue) override;
    std::string GetExpression() const override { return FSpec.Condition; }
    void SetExpression(const std::string& AValue) override;
    bool GetValidInCurrentProcess() const override;

private:
    friend class TBreakpointList;

    void Changed();
    void Mark(TSourceEditor& AEditor, TCodeEditorLineFlag AFlag);
    void Unmark();

    /// Null after its removal; an add-on may still hold it.
    TBreakpointList* FList;
    const std::string FFileName;
    /// Its line is out of date while the file is open.
    Debug::TBreakpointSpec FSpec;
    TRef<TSourceEditor> FEditor;
    TMarkId FMark = 0;
};

class TBreakpointList
{
public:
    explicit TBreakpointList(TModuleList& AModules);
    ~TBreakpointList();

    const std::vector<TRef<TSourceBreakpoint>>& All() const { return FItems; }
    /// Null if the line has none.
    TSourceBreakpoint* At(const TSourceEditor& AEditor, int ALine) const;

    TRef<TSourceBreakpoint> Add(const std::string& AFileName, int ALine, const std::string& ACondition = {});
    void Remove(IOTASourceBreakpoint& ABreakpoint);
    void Toggle(const TSourceEditor& AEditor, int ALine);
    /// For when `IsValid` has other answers.
    void UpdateMarks();

    /// Whether the process has code for the breakpoint with that id; unset while there is no process.
    std::function<bool(int)> IsValid;
    /// One was added or changed.
    TSignal<const Debug::TBreakpointSpec&> OnSet;
    TSignal<int> OnRemoved;

private:
    friend class TSourceBreakpoint;

    void UpdateMark(TSourceBreakpoint& ABreakpoint);

    TModuleList& FModules;
    std::vector<TRef<TSourceBreakpoint>> FItems;
    int FNextId = 1;
    THook FModuleOpened;
    THook FModulesClosed;
};

} // namespace Kelm::Workbench
