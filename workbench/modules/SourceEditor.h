// One open text file: its buffer, which holds UTF-8 whatever the file's encoding, its marks and, while it has a tab,
// its view. No widgets. Main thread only.
#pragma once

#include "platform/ide/Editor.h"
#include "workbench/modules/DiskFile.h"
#include "workbench/modules/LineMarks.h"
#include "workbench/modules/StoredText.h"

#include <functional>

namespace Kelm::Workbench {

class TEditView;
class TIdeModule;

class TSourceEditor : public TInterfacedObject<IOTASourceEditor, IOTAEditorContent, INTACodeEditorState>
{
public:
    /// Reads the file; throws when it cannot.
    TSourceEditor(TIdeModule& AModule, const std::string& APath);
    ~TSourceEditor() override;

    TTextBuffer& Buffer() { return FBuffer; }
    TLineMarks& Marks() { return FMarks; }
    const TDiskFile& File() const { return FFile; }
    /// Null once the module has been closed.
    TIdeModule* Module() const { return FModule; }
    /// Null unless the editor has a tab.
    TEditView* View() const { return FView.Get(); }

    /// Shows the editor with the cursor at the position, in the middle of the view.
    void ShowAt(int ALine, int ACol = 1);
    /// The same for a column that counts the line's bytes from 1, as compilers give it.
    void ShowAtByteColumn(int ALine, int AByteColumn);

    void Write();
    void WriteAs(const std::string& APath);
    /// Writes bytes that stand for the text in another format, such as a binary form's, and counts the text as saved.
    void WriteConverted(std::string_view ABytes);
    /// An unchanged file keeps the undo history. AToText reads the bytes of a file in another format, such as a binary
    /// form's.
    void Reload(const std::function<std::string(std::string_view)>& AToText = {});

    // For the module list, which keeps the tabs in step.
    void OpenView();
    void CloseView();
    void LeaveModule() { FModule = nullptr; }

    std::string GetFileName() const override { return FFile.Path(); }
    bool GetModified() const override { return FBuffer.IsModified(); }
    /// What the editor's tab and the status line call modified: for a unit with a form, also the form.
    bool ShowsModified() const;
    void MarkModified() override { FBuffer.MarkModified(); }
    TRef<IOTAModule> GetModule() const override;
    void Show() override;
    TRef<IOTAEditReader> CreateReader() override;
    TRef<IOTAEditWriter> CreateUndoableWriter() override;
    int GetLinesInBuffer() const override;
    int GetEditViewCount() const override { return FView ? 1 : 0; }
    TRef<IOTAEditView> GetEditView(int AIndex) const override;
    std::string GetContent() const override { return FBuffer.Bytes(); }
    void SetContent(std::string ABytes) override;
    std::optional<TCodeEditorLineState> GetLineState(int ALine) const override;

    /// Other bytes have been read from disk.
    TSignal<> OnReloaded;

private:
    void WriteTo(TDiskFile& AFile);

    TIdeModule* FModule;
    TDiskFile FFile;
    TStoredForm FForm;
    TTextBuffer FBuffer;
    TLineMarks FMarks{FBuffer};
    TRef<TEditView> FView;
};

} // namespace Kelm::Workbench
