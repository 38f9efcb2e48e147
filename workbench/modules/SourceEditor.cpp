/*
 * Holds a file's text in a buffer and moves it between disk, view and add-ons. Reading splits the
 * stored bytes into text and a storage form that is kept for the next write; writing and reloading
 * change the editor's own state only after the steps before it have succeeded. Add-ons read the
 * live buffer through TEditReader and edit it through TEditWriter, whose collected edits are
 * applied when the writer is destroyed.
 */
#include "workbench/modules/SourceEditor.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextPlace.h"
#include "workbench/modules/EditView.h"
#include "workbench/modules/ModuleList.h"
#include "workbench/modules/StoredText.h"

namespace Kelm::Workbench {

namespace {

class TEditReader : public TInterfacedObject<IOTAEditReader>
{
public:
    explicit TEditReader(TSourceEditor& AEditor) : FEditor(&AEditor) {}

    std::string GetText(std::size_t APosition, std::size_t ACount) const override
    {
        const auto& bytes = FEditor->Buffer().Bytes();
        // substr throws for a start past the end, so the position is capped and such a read gives
        // an empty string.
        return bytes.substr(std::min(APosition, bytes.size()), ACount);
    }

private:
    TRef<TSourceEditor> FEditor;
};

// Collects edits in positions of the unedited buffer and applies them together on destruction. On
// "abcdef", CopyTo(2), DeleteTo(4) and Insert("X") make one splice at 2 with length 2 and text X,
// which gives "abXef". Positions may only grow, and the buffer must stay unchanged until the
// writer is gone.
class TEditWriter : public TInterfacedObject<IOTAEditWriter>
{
public:
    explicit TEditWriter(TSourceEditor& AEditor) : FEditor(&AEditor), FRevision(AEditor.Buffer().Revision()) {}

    ~TEditWriter() override
    {
        if (FSplices.empty())
            return;
        // A destructor must not let an exception out, so a refusal has to end here.
        CallGuarded([this] {
            RequireUnchangedBuffer();
            FEditor->Buffer().Apply(std::move(FSplices));
        });
    }

    void CopyTo(std::size_t APosition) override { AdvanceTo(APosition); }

    void DeleteTo(std::size_t APosition) override
    {
        // The splice must be found before the position moves, since it starts at the old one.
        auto& splice = SpliceHere();
        splice.Length += AdvanceTo(APosition);
    }

    void Insert(std::string_view AText) override { SpliceHere().Text += AText; }

private:
    TTextEdit& SpliceHere()
    {
        RequireUnchangedBuffer();
        if (FSplices.empty() || FSplices.back().Offset + FSplices.back().Length != FPosition)
            FSplices.push_back({FPosition, 0, {}});
        return FSplices.back();
    }

    std::size_t AdvanceTo(std::size_t APosition)
    {
        if (APosition < FPosition)
            Refuse("An edit writer cannot move backwards.");
        const auto from = std::exchange(FPosition, std::min(APosition, FEditor->Buffer().Bytes().size()));
        return FPosition - from;
    }

    void RequireUnchangedBuffer()
    {
        if (FEditor->Buffer().Revision() != FRevision)
            Refuse("The buffer was changed while an edit writer was open.");
    }

    // Half an edit is worse than none.
    [[noreturn]] void Refuse(const std::string& AReason)
    {
        // Leaves the destructor nothing to apply.
        FSplices.clear();
        throw EInvalidOpException(AReason + " Nothing was written to " + FEditor->GetFileName() + ".");
    }

    TRef<TSourceEditor> FEditor;
    std::uint64_t FRevision;
    std::size_t FPosition = 0;
    TTextEdits FSplices;
};

} // namespace

TSourceEditor::TSourceEditor(TIdeModule& AModule, const std::string& APath) : FModule(&AModule), FFile(APath)
{
    const auto bytes = FFile.Read();
    auto stored = ReadStoredText(bytes);
    FBuffer.Reset(std::move(stored.Text));
    FForm = stored.Form;
    FFile.Accept(bytes);
}

TSourceEditor::~TSourceEditor()
{
    CloseView();
}

void TSourceEditor::Write()
{
    WriteTo(FFile);
}

void TSourceEditor::WriteAs(const std::string& APath)
{
    TDiskFile file(APath);
    WriteTo(file);
    // Taken over only after the write, so a failed one leaves the editor on its old file.
    FFile = std::move(file);
}

void TSourceEditor::WriteConverted(std::string_view ABytes)
{
    FFile.Write(ABytes);
    FBuffer.MarkSaved();
}

void TSourceEditor::WriteTo(TDiskFile& AFile)
{
    // StoredBytes works on a copy of the form, which is kept only once the write has succeeded.
    auto form = FForm;
    AFile.Write(StoredBytes(FBuffer.Bytes(), form, AFile.Path()));
    FForm = form;
    FBuffer.MarkSaved();
}

void TSourceEditor::Reload(const std::function<std::string(std::string_view)>& AToText)
{
    const auto bytes = FFile.Read();
    auto stored = ReadStoredText(bytes);
    // Converted before anything is changed, so a converter that throws leaves the editor as it
    // was.
    if (AToText)
        stored.Text = AToText(bytes);
    FFile.Accept(bytes);
    FForm = stored.Form;
    if (stored.Text == FBuffer.Bytes()) {
        FBuffer.MarkSaved();
        return;
    }
    const auto cursor = FView ? FView->GetCursorPos() : TOTAEditPos{};
    FBuffer.Reset(std::move(stored.Text));
    if (FView)
        FView->SetCursorPos(cursor);
    OnReloaded.Emit();
}

void TSourceEditor::OpenView()
{
    if (!FView)
        FView = MakeRef<TEditView>(*this);
}

void TSourceEditor::CloseView()
{
    // FView is emptied before Close runs, so a call back into CloseView finds nothing to do.
    if (const auto view = std::exchange(FView, nullptr))
        view->Close();
}

bool TSourceEditor::ShowsModified() const
{
    return FModule ? FModule->ShowsModified(*this) : GetModified();
}

TRef<IOTAModule> TSourceEditor::GetModule() const
{
    return FModule;
}

void TSourceEditor::Show()
{
    if (FModule)
        FModule->List().ShowEditor(*this);
}

void TSourceEditor::ShowAt(int ALine, int ACol)
{
    Show();
    if (!FView)
        return;
    FView->SetCursorPos({ACol, ALine});
    FView->Center(ALine, ACol);
}

void TSourceEditor::ShowAtByteColumn(int ALine, int AByteColumn)
{
    // Counting from 1, the character after a leading é has byte column 3 in UTF-8 but UTF-16
    // column 2.
    const auto bytesBefore = BytesBeforeColumn(FBuffer.Bytes(), ALine, AByteColumn);
    ShowAt(ALine, static_cast<int>(Utf16ColumnAtOffset(FBuffer.LineText(ALine), bytesBefore)));
}

TRef<IOTAEditReader> TSourceEditor::CreateReader()
{
    return MakeRef<TEditReader>(*this);
}

TRef<IOTAEditWriter> TSourceEditor::CreateUndoableWriter()
{
    return MakeRef<TEditWriter>(*this);
}

int TSourceEditor::GetLinesInBuffer() const
{
    const int lines = FBuffer.LineCount();
    // An empty last line is not counted: three lines with an empty third give 2, and a single
    // empty line gives 0.
    return FBuffer.LineText(lines).empty() ? lines - 1 : lines;
}

TRef<IOTAEditView> TSourceEditor::GetEditView(int AIndex) const
{
    return AIndex == 0 ? FView : nullptr;
}

void TSourceEditor::SetContent(std::string ABytes)
{
    FBuffer.Reset(std::move(ABytes));
    FBuffer.MarkModified();
}

std::optional<TCodeEditorLineState> TSourceEditor::GetLineState(int ALine) const
{
    if (ALine < 1 || ALine > std::max(1, GetLinesInBuffer()))
        return std::nullopt;
    return TCodeEditorLineState{ALine, Decode(FBuffer.LineText(ALine), encUtf8), false, FMarks.FlagsAt(ALine)};
}

} // namespace Kelm::Workbench
