/*
 * Builds the file and folder dialogs from the platform's own controls. One form serves all four
 * tasks; the task picks the captions, the columns, the entries on offer and the final check.
 * Browse sets the current folder and refills the list through ListFolder, and the tool buttons,
 * the path field and double clicks on folders lead there. Accept turns the selection or the name
 * field into paths in FChosen, and the form closes with mrOk only when there is one. An empty
 * result therefore means cancelled.
 */
#include "platform/ui/Dialogs.h"
#include "platform/os/Directory.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StandardTexts.h"

namespace Kelm {
namespace {

// Indexes TaskNames, so both must keep the same order.
enum TFileTask { ftOpen, ftOpenMany, ftSave, ftFolder };
// Positions in the image list that SetUpList fills, so its order of adding counts. The list items
// have no other mark of being a folder or a file.
enum TEntryImage { eiFolder, eiFile };

constexpr TStandardText TaskNames[] = {
    {"Open", "Öffnen"}, {"Open", "Öffnen"}, {"Save", "Speichern"}, {"Select", "Auswählen"}};
constexpr TStandardText NewFolderText{"New folder", "Neuer Ordner"};

// Climbs from the path to the first folder that exists: for /a/b/c with only /a present it gives
// /a. The climb ends at the root, whose parent is itself; if even that is no folder, the home
// folder serves.
std::string NearestFolder(const std::string& APath)
{
    auto folder = ExpandFileName(APath.empty() ? "." : APath);
    while (!DirectoryExists(folder) && ExtractFileDir(folder) != folder)
        folder = ExtractFileDir(folder);
    return DirectoryExists(folder) ? folder : HomeFolder();
}

class TFileDialogForm : public TForm
{
public:
    TFileDialogForm(TFileTask ATask, const TFileDialogOptions& AOptions) : FTask(ATask), FOptions(AOptions)
    {
        SetCaption(AOptions.Title.empty() ? std::string(TaskNames[ATask]) : AOptions.Title);
        SetClientSize(620, 420);
        // The list and the filter must be set up before Browse, which fills the one by the masks
        // of the other.
        SetUpList();
        SetUpFilter();
        BuildLayout();
        const auto named = ExtractFileDir(AOptions.FileName);
        // A folder within FileName goes before InitialDir, and a relative one is taken from there.
        Browse(NearestFolder(named.empty() ? AOptions.InitialDir : ExpandFileName(named, AOptions.InitialDir)));
        // Only after Browse, which empties this field unless the task is saving.
        edtFileName.SetText(ExtractFileName(AOptions.FileName));
        edtFileName.SetFocus();
        edtFileName.SelectAll();
    }

    std::vector<std::string> Ask() { return ShowModal() == mrOk ? FChosen : std::vector<std::string>(); }

private:
    void SetUpList()
    {
        auto& images = Make<TImageList>();
        images.Add(siFolder);
        images.Add(siFile);
        lvFiles.SetSmallImages(&images);
        lvFiles.MultiSelect = FTask == ftOpenMany;
        lvFiles.AddColumn("Name", 200).SetAutoSize(true);
        if (FTask != ftFolder)
            lvFiles.AddColumn(TStandardText{"Size", "Größe"}, 100, taRightJustify);
        lvFiles.OnSelectItem = [this](TListItem& item, bool selected) {
            // When saving, selecting a folder leaves the typed file name alone, so that the user
            // can change folders without losing it.
            if (selected && (FTask != ftSave || item.ImageIndex() == eiFile))
                edtFileName.SetText(item.Caption());
        };
        lvFiles.OnDblClick = [this] {
            const auto* item = lvFiles.Selected();
            if (item && item->ImageIndex() == eiFolder)
                Browse(CombinePath(FFolder, item->Caption()));
            else if (item)
                Accept();
        };
    }

    void SetUpFilter()
    {
        cmbFilter.SetStyle(csDropDownList);
        const auto parts = Split(FOptions.Filter, '|');
        // Captions and masks alternate: "Text|*.txt;*.md|All|*.*" gives two items, the first with
        // two masks. A last caption without masks is dropped.
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            cmbFilter.Items().Add(parts[i]);
            FMasks.push_back(SplitTrimmed(parts[i + 1], ";"));
        }
        cmbFilter.SetItemIndex(0);
        cmbFilter.SetVisible(!FMasks.empty());
        // Connected last, so that filling the box cannot list a folder before Browse has set one.
        cmbFilter.OnChange = [this] { ListFolder(); };
    }

    TToolButton& MakeTool(const std::string& AName, TStandardText ACaption, TStockIcon AIcon, TNotifyEvent AOnClick)
    {
        auto& button = Make<TToolButton>(AName, ACaption);
        button.SetIcon(AIcon);
        button.OnClick = std::move(AOnClick);
        return button;
    }

    void BuildLayout()
    {
        auto& up = MakeTool("btnUp", {"Parent folder", "Übergeordneter Ordner"}, siUp,
                            [this] { Browse(NearestFolder(FFolder + "/..")); });
        auto& home =
            MakeTool("btnHome", {"Home folder", "Persönlicher Ordner"}, siHome, [this] { Browse(HomeFolder()); });
        auto& create = MakeTool("btnNewFolder", NewFolderText, siAdd, [this] { CreateFolder(); });
        create.SetVisible(FTask == ftSave || FTask == ftFolder);
        // Enter goes to the typed folder, or its nearest existing parent, and is marked as
        // handled; other keys are left unhandled.
        edtFolder.OnKeyDown = [this](TKeyEvent& key) {
            key.Handled = key.Key == vkReturn;
            if (key.Handled)
                Browse(NearestFolder(edtFolder.Text()));
        };
        auto& label = Make<TLabel>("lblFileName", FTask == ftFolder ? TStandardText{"&Folder:", "&Ordner:"}
                                                                    : TStandardText{"File &name:", "Datei&name:"});
        label.SetFocusControl(&edtFileName);
        auto& ok = Make<TButton>("btnOk", TaskNames[FTask]);
        ok.SetDefault(true);
        ok.OnClick = [this] { Accept(); };
        auto& cancel = Make<TButton>("btnCancel", TMessageButton(mbCancel).Caption);
        cancel.MakeCancel();
        SetLayout(Column({Row({up, home, edtFolder, create}).Spacing(3), lvFiles, Row({label, edtFileName, cmbFilter}),
                          Space(4), Row({Stretch(), ok, cancel})}));
    }

    bool IsOffered(const TDirectoryEntry& AEntry) const
    {
        // Settles folders, hidden names and the folder task in one step: folders are offered
        // whatever the filter says, names with a leading point are not, and files are not when a
        // folder is wanted.
        if (AEntry.Name.starts_with('.') || AEntry.IsDirectory || FTask == ftFolder)
            return AEntry.IsDirectory && !AEntry.Name.starts_with('.');
        // "*.*" stands for every file, including one without a point such as "Makefile".
        return FMasks.empty() || std::ranges::any_of(FMasks[cmbFilter.ItemIndex()], [&](const auto& mask) {
                   return mask == "*.*" || MatchesMask(AEntry.Name, mask);
               });
    }

    void Browse(const std::string& AFolder)
    {
        FFolder = AFolder;
        edtFolder.SetText(FFolder);
        // A name picked in the old folder would mean another file in the new one; when saving, the
        // name is the user's own and stays.
        if (FTask != ftSave)
            edtFileName.Clear();
        ListFolder();
    }

    void ListFolder()
    {
        // A folder that cannot be listed shows as empty.
        auto entries = TryListDirectory(FFolder).value_or(std::vector<TDirectoryEntry>());
        // Folders come first, and within both groups the order of the listing stays.
        std::ranges::stable_partition(entries, &TDirectoryEntry::IsDirectory);
        lvFiles.Clear();
        for (const auto& entry : entries) {
            if (!IsOffered(entry))
                continue;
            auto& item = lvFiles.Add(entry.Name);
            item.SetImageIndex(entry.IsDirectory ? eiFolder : eiFile);
            // Rounds up to whole KB: 1 byte gives 1, 1024 give 1, 1025 give 2, and an empty file
            // gives 0.
            if (const auto facts = entry.IsFile ? GetFileFacts(entry.Path) : std::nullopt)
                item.AddSubItem(std::to_string((facts->Size + 1023) / 1024) + " KB");
        }
        lvFiles.SetTopRow(0);
    }

    void CreateFolder()
    {
        // Cancelling or a blank name changes nothing. Otherwise the dialog moves into the new
        // folder, which in the folder task makes it the answer to an empty name field.
        if (const auto name = InputQuery(NewFolderText, "Name:"); name && !Trim(*name).empty()) {
            const auto folder = ExpandFileName(Trim(*name), FFolder);
            ForceDirectories(folder);
            Browse(folder);
        }
    }

    void Accept()
    {
        const auto name = Trim(edtFileName.Text());
        // An empty name stands for the folder shown, which is how the folder task picks the
        // current one.
        const auto path = name.empty() ? FFolder : ExpandFileName(name, FFolder);
        FChosen.clear();
        // Several selected entries go before the name field, which holds just one name. Folders
        // among them are skipped, and if nothing else is selected the dialog stays open.
        if (lvFiles.SelCount() > 1) {
            for (const auto* item : lvFiles.SelectedItems())
                if (item->ImageIndex() == eiFile)
                    FChosen.push_back(CombinePath(FFolder, item->Caption()));
        } else if (DirectoryExists(path) && FTask != ftFolder) {
            // A folder typed as the name is entered, not returned. The field is cleared here too,
            // as Browse would keep the folder's name when saving.
            Browse(path);
            edtFileName.Clear();
        } else if (const auto chosen = FTask == ftSave ? CheckedTarget(path) : CheckedSource(path)) {
            // The checks have told the user the reason when they give nothing, so the dialog just
            // stays open for another try.
            FChosen.push_back(*chosen);
        }
        if (!FChosen.empty())
            SetModalResult(mrOk);
    }

    std::optional<std::string> CheckedSource(const std::string& APath) const
    {
        if (FTask == ftFolder ? DirectoryExists(APath) : FileExists(APath))
            return APath;
        ReportMissing(APath);
        return std::nullopt;
    }

    std::optional<std::string> CheckedTarget(std::string APath) const
    {
        // The extension comes first, so that the checks below look at the file that will be
        // written: "notes" with "txt" asks about "notes.txt".
        if (ExtractFileExt(APath).empty() && !FOptions.DefaultExt.empty())
            APath += "." + FOptions.DefaultExt;
        if (!DirectoryExists(ExtractFileDir(APath))) {
            ReportMissing(ExtractFileDir(APath));
            return std::nullopt;
        }
        const std::string question = TStandardText{"%s already exists.\nDo you want to replace it?",
                                                   "%s ist bereits vorhanden.\nMöchten Sie die Datei ersetzen?"};
        // No is the default, so a hasty Enter does not replace the file.
        if (FOptions.OverwritePrompt && FileExists(APath) &&
            !Confirm(Format(RuntimePattern(question), ExtractFileName(APath)), mrNo))
            return std::nullopt;
        return APath;
    }

    static void ReportMissing(const std::string& APath)
    {
        const std::string text = TStandardText{"%s was not found.", "%s wurde nicht gefunden."};
        MessageDlg(Format(RuntimePattern(text), APath), mtWarning);
    }

    TFileTask FTask;
    TFileDialogOptions FOptions;
    std::string FFolder;
    // The masks of each item in cmbFilter, at the same index.
    std::vector<TStringArray> FMasks;
    std::vector<std::string> FChosen;
    // These controls are made before the constructor's body runs, so its set-up steps can use them
    // in any order.
    TEdit& edtFolder = Make<TEdit>("edtFolder");
    TListView& lvFiles = Make<TListView>("lvFiles");
    TEdit& edtFileName = Make<TEdit>("edtFileName");
    TComboBox& cmbFilter = Make<TComboBox>("cmbFilter");
};

std::optional<std::string> AskForOne(TFileTask ATask, const TFileDialogOptions& AOptions)
{
    // The paths are moved or copied out before the temporary form is destroyed at the end of this
    // statement.
    const auto paths = TFileDialogForm(ATask, AOptions).Ask();
    return paths.empty() ? std::nullopt : std::optional(paths.front());
}

} // namespace

std::optional<std::string> PromptOpenFile(const TFileDialogOptions& AOptions)
{
    return AskForOne(ftOpen, AOptions);
}

std::vector<std::string> PromptOpenFiles(const TFileDialogOptions& AOptions)
{
    return TFileDialogForm(ftOpenMany, AOptions).Ask();
}

std::optional<std::string> PromptSaveFile(const TFileDialogOptions& AOptions)
{
    return AskForOne(ftSave, AOptions);
}

std::optional<std::string> SelectDirectory(const std::string& ATitle, const std::string& AInitialDir)
{
    return AskForOne(ftFolder, {.Title = ATitle, .InitialDir = AInitialDir});
}

} // namespace Kelm
