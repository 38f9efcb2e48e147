// The layer's own error sentences in German beside the English that files, consoles and agents keep.
#include "platform/os/DataProtection.h"
#include "platform/os/ElfFile.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/os/OsErrorTexts.h"
#include "platform/os/Path.h"
#include "platform/os/PeFile.h"
#include "platform/os/Registry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace Kelm {
namespace {

using Testing::TScratchFolder;

void WriteWithFolders(const std::string& APath, std::string_view ABytes)
{
    // The user folders are fresh, so the file's folder may not exist yet.
    ForceDirectories(ExtractFileDir(APath));
    ReplaceFileBytes(APath, ABytes);
}

TEST(OsErrorTexts, AnErrorOfTheLayerSaysInGermanWhatItSaysInEnglish)
{
    const TScratchFolder folder;
    // This has to precede the table, whose texts already contain the registry and key paths, and
    // it keeps the damage done below out of the real user's folders.
    Testing::UsePrivateUserFolders(folder);
    const auto text = folder.Write("notes.txt", "not a program");
    const auto sample = ReadFileBytes(SAMPLE_MODULE);
    // Cut inside the segments that the loader maps.
    const auto truncated = folder.Write("Half.so", sample.substr(0, 8192));
    const struct
    {
        // Each row provokes one error and names both of its sentences. The overlong description
        // has 0x10000 = 65536 bytes, one more than a two-byte length can express.
        std::function<void()> Act;
        std::string English, German;
    } cases[] = {
        {[&] {
             // Well-formed JSON is not enough: a list at the top counts as damage, and the write
             // reports it instead of replacing the file.
             WriteWithFolders(RegistryFilePath(), "[]");
             WriteRegistryString(TRegistryRoot::rrCurrentUser, "Software\\Kelm", "Name", "Value");
         },
         "The registry file \"" + RegistryFilePath() + "\" is damaged",
         "Die Registrierungsdatei \"" + RegistryFilePath() + "\" ist beschädigt"},
        {[&] {
             WriteWithFolders(DataProtectionKeyPath(), "short");
             ProtectData("secret");
         },
         "The key file \"" + DataProtectionKeyPath() + "\" is damaged",
         "Die Schlüsseldatei \"" + DataProtectionKeyPath() + "\" ist beschädigt"},
        {[] { ProtectData("secret", std::string(0x10000, 'd')); }, "The description of the data is too long",
         "Die Beschreibung der Daten ist zu lang"},
        {[&] { TElfFile file(text); }, "\"" + text + "\" is not an ELF file", "\"" + text + "\" ist keine ELF-Datei"},
        {[&] { TPeFile file(text); }, "\"" + text + "\" is not a PE file", "\"" + text + "\" ist keine PE-Datei"},
        {[&] { TModule module(truncated); }, "The module \"" + truncated + "\" is truncated",
         "Das Modul \"" + truncated + "\" ist unvollständig"},
    };
    for (const auto& [act, english, german] : cases) {
        try {
            act();
            // Reached only if the action did not throw; the English sentence tells which row it
            // was.
            ADD_FAILURE() << english;
        } catch (const EOSError& error) {
            // The exception carries English in what() and German in a field of its own. The last
            // check drops the field and derives the same German from the English text alone, as
            // for an error that arrives as a plain string.
            EXPECT_EQ(error.what(), english);
            EXPECT_EQ(error.GermanMessage, german) << english;
            EXPECT_EQ(GermanOsText(error.what()), german) << "read back as text alone";
        }
    }
}

TEST(OsErrorTexts, ASentenceThatCameAsTextAloneReadsInGermanWithItsReason)
{
    // The parts before and after a separator are translated one by one. In "Loading the key: The
    // data cannot be encrypted" the first part is unknown and stays English while the second turns
    // German. A known sentence with words added, as in "at all", is no match and stays whole.
    const struct
    {
        std::string_view English, German;
    } cases[] = {
        {"Cannot watch folders. Too many open files", "Ordner lassen sich nicht überwachen. Zu viele offene Dateien"},
        {"Could not read the credential Kelm/Token: the keyring is locked",
         "Die Anmeldeinformation Kelm/Token lässt sich nicht lesen: der Schlüsselbund ist gesperrt"},
        {"Loading the key: The data cannot be encrypted", "Loading the key: Die Daten lassen sich nicht verschlüsseln"},
        {"The data cannot be encrypted at all", "The data cannot be encrypted at all"},
        {"Kelm_McpTransport.so: cannot open shared object file: No such file or directory",
         "Kelm_McpTransport.so: die Bibliothek lässt sich nicht öffnen: Datei oder Verzeichnis nicht gefunden"},
    };
    for (const auto& [english, german] : cases)
        EXPECT_EQ(GermanOsText(english), german) << english;
    // Building the sentence from its wording and an English reason gives the same German as
    // reading the finished text in the first row.
    EXPECT_EQ(OsText(OsWordings::WatchFolders, {SysErrorMessage(ErrorTooManyOpenFiles)}).German,
              "Ordner lassen sich nicht überwachen. Zu viele offene Dateien");
}

} // namespace
} // namespace Kelm
