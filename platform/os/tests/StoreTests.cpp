/*
 * Checks three ways of keeping data: the registry held in a file, data sealed for one user, and
 * zip archives. Beyond the plain round trips, the tests damage what was stored, byte by byte for
 * sealed data and archives, and expect a refusal rather than wrong content. Registry and key file
 * are looked up through the user's folders, so changing APPDATA is enough to play another user.
 */
#include "platform/os/DataProtection.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Registry.h"
#include "platform/os/TempFolder.h"
#include "platform/os/Zip.h"
#include "platform/runtime/Hash.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

namespace Kelm {
namespace {

using enum TRegistryRoot;
using testing::ElementsAre;
using testing::Pair;

TEST(Registry, KeepsKeysAndValuesIgnoringCase)
{
    WriteRegistryString(rrCurrentUser, "Software\\Vendor\\9.0\\Library", "Path", "a");
    // Case and outer backslashes do not matter, so this overwrites the value above. The spelling
    // of the first write, "Path", stays.
    WriteRegistryString(rrCurrentUser, "\\SOFTWARE\\vendor\\9.0\\library\\", "PATH", "b/c");
    WriteRegistryString(rrCurrentUser, "Software\\Vendor\\23.0", "Count", "-3");
    // Shares its beginning with "Vendor" but must not be taken for something below it.
    WriteRegistryString(rrCurrentUser, "Software\\Vendor2", "Name", "");

    // Names are ordered as text, which puts "23.0" before "9.0".
    EXPECT_THAT(ReadRegistryKey(rrCurrentUser, "software\\VENDOR").value().SubKeyNames, ElementsAre("23.0", "9.0"));
    EXPECT_THAT(ReadRegistryKey(rrCurrentUser, "Software\\Vendor\\9.0\\Library").value().Values,
                ElementsAre(Pair("Path", "b/c")));
    EXPECT_EQ(ReadRegistryKey(rrCurrentUser, "Software\\Vendor\\23.0").value().ReadInteger("count"), -3);
    EXPECT_FALSE(ReadRegistryKey(rrLocalMachine, "Software\\Vendor"));
    EXPECT_THAT(ReadRegistryKey(rrCurrentUser, "Software").value().SubKeyNames, ElementsAre("Vendor", "Vendor2"));

    EXPECT_TRUE(DeleteRegistryValue(rrCurrentUser, "software\\vendor\\23.0", "COUNT"));
    EXPECT_FALSE(DeleteRegistryValue(rrCurrentUser, "Software\\Vendor\\23.0", "Count"));
    EXPECT_FALSE(DeleteRegistryValue(rrCurrentUser, "Software\\Missing", "Count"));
    // The key outlives its last value.
    EXPECT_TRUE(ReadRegistryKey(rrCurrentUser, "Software\\Vendor\\23.0").value().Values.empty());
}

TEST(Registry, LosesNoConcurrentChangeAndLeavesADamagedStoreAlone)
{
    {
        // The threads are joined when the vector goes out of scope, so the eight writes are done
        // before the count. They go to one file, where a writer working from an outdated copy
        // would drop another's value.
        std::vector<std::jthread> writers;
        for (int i = 0; i < 8; ++i)
            writers.emplace_back(
                [i] { WriteRegistryString(rrCurrentUser, "Key", std::to_string(i), std::to_string(i)); });
    }
    EXPECT_EQ(ReadRegistryKey(rrCurrentUser, "Key").value().Values.size(), 8u);

    ReplaceFileBytes(RegistryFilePath(), "{ broken");
    // Reading treats a damaged store like a missing key, but writing throws; a fresh store written
    // here would wipe out whatever could still be rescued.
    EXPECT_FALSE(ReadRegistryKey(rrCurrentUser, "Key"));
    EXPECT_THROW(WriteRegistryString(rrCurrentUser, "Key", "0", "1"), EOSError);
    EXPECT_EQ(ReadFileBytes(RegistryFilePath()), "{ broken");
}

TEST(DataProtection, OnlyThisUserGetsUnalteredDataBack)
{
    for (const std::string description : {"", "Kelm - a label"}) {
        SCOPED_TRACE(description);
        const auto sealed = ProtectData("password", description);
        EXPECT_EQ(UnprotectData(sealed), "password");
        EXPECT_EQ(UnprotectData(ProtectData("", description)), "");
        EXPECT_THAT(sealed, testing::Not(testing::HasSubstr("password")));
        EXPECT_THAT(sealed, testing::HasSubstr(description));
        EXPECT_EQ(ProtectedDataDescription(sealed), description);
        // Sealing the same text twice must not give the same bytes, or equal secrets could be
        // recognised.
        EXPECT_NE(sealed, ProtectData("password", description));
        EXPECT_EQ(std::filesystem::status(AppDataFolder() + "/Kelm/protection.key").permissions(),
                  std::filesystem::perms{0600});

        // Flips the lowest bit of each byte in turn and also tries each shorter beginning. The
        // readable label is covered too, so it cannot be exchanged unnoticed.
        for (std::size_t i = 0; i < sealed.size(); ++i) {
            auto altered = sealed;
            altered[i] ^= 1;
            EXPECT_FALSE(UnprotectData(altered)) << i;
            EXPECT_FALSE(UnprotectData(sealed.substr(0, i))) << i;
        }
        const TTempFolder otherUser;
        const TScopedEnvironmentVariable appData("APPDATA", otherUser.Path());
        // Gives the other user a key of their own, so the refusal below comes from the wrong key
        // and not from a missing one.
        ProtectData("makes the other user's key");
        EXPECT_FALSE(UnprotectData(sealed));
        EXPECT_EQ(ProtectedDataDescription(sealed), description) << "the label needs no key";
    }
    // The last announces a label of nine bytes and holds four.
    for (const std::string& noData : {std::string(), std::string("password"), std::string("KDP2\x09\x00Kelm", 10)})
        EXPECT_FALSE(ProtectedDataDescription(noData)) << noData;
}

TEST(Zip, KeepsOrderNamesAndBytes)
{
    const TTempFolder folder;
    // The names are out of alphabetical order on purpose of the order check. The 300000 equal
    // bytes have to be compressed to stay under the limit below, while the 99 random ones cannot
    // shrink.
    const std::vector<TZipItem> items = {
        {"z/Größe.json", std::string(300'000, 'a')}, {"empty", ""}, {"a", RandomBytes(99)}};
    const auto bytes = BuildZip(items);
    EXPECT_LT(bytes.size(), 2000u);
    const TZipReader zip(folder.Write("a.zip", bytes));
    ASSERT_EQ(zip.Entries().size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(zip.Entries()[i].Name, items[i].Name);
        EXPECT_EQ(zip.Read(i), items[i].Bytes);
    }
    // The second argument limits the unpacked size: 300000 bytes exceed 1000 and are refused.
    EXPECT_THROW(zip.Read(0, 1000), EZipException);
    EXPECT_THAT(TZipReader(folder.Write("none.zip", BuildZip({}))).Entries(), testing::IsEmpty());
    EXPECT_THROW(BuildZip({{"twice", ""}, {"twice", ""}}), EZipException);
}

TEST(Zip, DamageNeverYieldsWrongContent)
{
    const TTempFolder folder;
    const auto content = RandomBytes(64);
    const auto bytes = BuildZip({{"a", content}});
    int refusals = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto altered = bytes;
        altered[i] ^= 0x41;
        try {
            // Three outcomes are acceptable for an altered archive: an exception, an empty list of
            // entries, or the right content.
            if (const TZipReader zip(folder.Write("a.zip", altered)); !zip.Entries().empty()) {
                EXPECT_EQ(zip.Read(0), content) << i;
            }
        } catch (const EZipException&) {
            ++refusals;
        }
    }
    // Altering any of the 64 content bytes has to be noticed, which sets the minimum. A change
    // elsewhere may leave the content readable.
    EXPECT_GE(refusals, 64);
}

} // namespace
} // namespace Kelm
