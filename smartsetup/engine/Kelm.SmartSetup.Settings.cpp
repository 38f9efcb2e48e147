/*
 * Holds the SmartSetup settings in memory and writes them to a JSON file when they change. The
 * constructor loads the file once; after that each setter stores its value and calls Changed,
 * which saves at once or, between BeginUpdate and EndUpdate, only notes that a save is due. There
 * is no lock, so calls must not overlap between threads.
 */
#include "smartsetup/engine/Kelm.SmartSetup.Settings.h"

#include "common/plugin/Kelm.Plugin.SettingsFiles.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace Kelm::SmartSetup {
namespace {

class TSmartSetupSettings : public TInterfacedObject<ISmartSetupSettings>
{
public:
    TSmartSetupSettings() { Load(); }

    std::string Folder() const override { return FFolder; }
    void SetFolder(std::string_view AValue) override
    {
        FFolder = Trim(AValue);
        Changed();
    }
    bool RefreshOnStartup() const override { return FRefreshOnStartup; }
    void SetRefreshOnStartup(bool AValue) override
    {
        FRefreshOnStartup = AValue;
        Changed();
    }
    bool SbomAfterBuild() const override { return FSbomAfterBuild; }
    void SetSbomAfterBuild(bool AValue) override
    {
        FSbomAfterBuild = AValue;
        Changed();
    }

    void BeginUpdate() override
    {
        // Only the outermost call resets the mark; a nested one would otherwise forget changes
        // already made.
        if (FUpdateCount == 0)
            FChanged = false;
        ++FUpdateCount;
    }

    void EndUpdate() override
    {
        // An EndUpdate without its BeginUpdate is ignored, so the count cannot turn negative.
        if (FUpdateCount <= 0)
            return;
        // With two nested updates and one change, the count goes from 2 to 1 without saving and
        // from 1 to 0 with a single save. Without a change nothing is written.
        if (--FUpdateCount == 0 && std::exchange(FChanged, false))
            Save();
    }

    bool Unreadable() const override { return FUnreadable; }

private:
    // Values are not compared, so setting the same value again also counts as a change.
    void Changed()
    {
        if (FUpdateCount <= 0)
            Save();
        else
            FChanged = true;
    }

    void Load()
    {
        const auto path = SmartSetupSettingsPath();
        // A missing file is the normal first start: the defaults stay and Unreadable remains
        // false.
        if (!PathExists(path))
            return;
        try {
            const auto bytes = ReadFileBytes(path);
            const auto text = DecodeStrict(WithoutUtf8Bom(bytes), encUtf8);
            // Bytes that are not valid UTF-8 give no text and are treated like broken JSON: both
            // mark the file as unreadable.
            const auto json = text ? TJson::TryParse(*text) : std::nullopt;
            if (!json) {
                FUnreadable = true;
                return;
            }
            // Valid JSON of another kind, such as a list, leaves the defaults without marking the
            // file as unreadable.
            if (!json->IsObject())
                return;
            const auto* folder = json->Find("folder");
            FFolder = folder && folder->IsString() ? folder->AsString() : "";
            // Only a real JSON boolean counts; a missing member or the string "true" gives false.
            FRefreshOnStartup = (*json)["refreshOnStartup"].IsBool() && (*json)["refreshOnStartup"].AsBool();
            FSbomAfterBuild = (*json)["sbomAfterBuild"].IsBool() && (*json)["sbomAfterBuild"].AsBool();
        } catch (const std::exception&) {
            FFolder.clear();
            FUnreadable = true;
        }
    }

    /// The old file stays whole until the new one has replaced it.
    void Save() const
    {
        const auto path = SmartSetupSettingsPath();
        // On a first save the folder may not exist yet, so it is created before the file is
        // written.
        ForceDirectories(ExtractFileDir(path));
        const auto json = TJson::Object(
            {{"folder", FFolder}, {"refreshOnStartup", FRefreshOnStartup}, {"sbomAfterBuild", FSbomAfterBuild}});
        ReplaceFileBytes(path, json.Format(2));
    }

    std::string FFolder;
    bool FRefreshOnStartup = false;
    bool FSbomAfterBuild = false;
    int FUpdateCount = 0;
    bool FChanged = false;
    bool FUnreadable = false;
};

} // namespace

TRef<ISmartSetupSettings> NewSmartSetupSettings()
{
    return MakeRef<TSmartSetupSettings>();
}

std::string SmartSetupSettingsPath()
{
    return SuiteSettingsFile("smartsetup.json");
}

} // namespace Kelm::SmartSetup
