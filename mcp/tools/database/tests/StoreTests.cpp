#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/tools/database/Kelm.MCP.Db.Secrets.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "platform/os/DataProtection.h"
#include "platform/os/OsError.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/Encoding.h"
#include "tests/support/TestSupport.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using testing::HasSubstr;
using testing::Not;

class DbStore : public testing::Test
{
protected:
    DbStore() { TDbStore::Reload(); }

    void Load(std::string_view AText) const
    {
        Testing::WriteBytes(Path, AText);
        TDbStore::Reload();
    }
    std::string File() const { return Testing::ReadBytes(Path); }

    const std::string Path = ConfigDir() + "/db.json";
};

TEST_F(DbStore, ReadsSparseEntries)
{
    Load(
        R"({"connections": [7, {"name": " a ", "port": "x", "params": {"k": 1, "e": ""}, "databases": [" D", "d", ""]}]})");
    ASSERT_EQ(TDbStore::Snapshot().size(), 1u);
    const TDbConnection conn = TDbStore::FindByName("A").value();
    EXPECT_TRUE(!conn.Enabled && conn.Port == 0 && conn.DriverId.empty() && conn.Id.size() == 38);
    EXPECT_THAT(conn.Params, testing::ElementsAre(TDbExtraParam{"k", "1"}));
    EXPECT_EQ(conn.Databases, TStringArray{"D"});
}

TEST_F(DbStore, WritesNoSecretInTheClear)
{
    Load(R"({"connections": [{"id": "1", "name": "a", "password": "hunter-1",
             "params": {"plain": "p", "Password": "hunter-2", "ODBCAdvanced": "UID=u;PWD=hunter-3"}}]})");
    const TDbConnection before = TDbStore::FindById("1").value();
    TDbStore::SetEnabled("1", true);
    EXPECT_THAT(File(), Not(HasSubstr("hunter")));
    TDbStore::Reload();
    EXPECT_EQ(TDbStore::FindById("1")->Password, "hunter-1");
    EXPECT_EQ(TDbStore::FindById("1")->Params, before.Params);
}

TEST_F(DbStore, KeepsSomeoneElsesSecretsUntilTheyAreReplaced)
{
    Load(
        R"({"connections": [{"id": "1", "passwordProtected": "Zm9yZWlnbjE=", "paramsProtected": {"Token": "Zm9yZWlnbjI="}}]})");
    TDbStore::SetEnabled("1", true);
    EXPECT_THAT(File(), testing::AllOf(HasSubstr("Zm9yZWlnbjE="), HasSubstr("Zm9yZWlnbjI=")));

    TDbConnection conn = TDbStore::FindById("1").value();
    EXPECT_EQ(conn.Password, "");
    conn.Password = conn.Params.at(0).Value = "mine";
    TDbStore::Save(conn, dsSystem);
    EXPECT_THAT(File(), Not(HasSubstr("Zm9yZWlnbj")));
}

TEST(DbConnection, GivesItsSecretsOnlyToWhereTheyWereEnteredFor)
{
    const Testing::TScratchFolder folder;
    Testing::UsePrivateUserFolders(folder);
    TDbConnection entered{.Name = "prod",
                          .DriverId = "PG",
                          .Server = "db.example",
                          .Port = 5432,
                          .UserName = "alice",
                          .Password = "hunter-1",
                          .Params = {{"sslmode", "require"}, {"Token", "hunter-2"}},
                          .Databases = {"sales"}};
    const TJson stored = entered.ToJson();
    const auto read = [](const TJson& AEntry, TDbScope AScope) {
        TDbConnection conn{.Scope = AScope};
        conn.LoadFromJson(AEntry);
        return conn;
    };
    for (const auto scope : AllDbScopes) {
        const auto copy = read(stored, scope);
        EXPECT_EQ(copy.Password, "hunter-1") << "the same entry in another file still reaches the same server";
        EXPECT_EQ(copy.Params, entered.Params);
    }

    // Each change in the file sends the stored secrets somewhere else.
    const std::vector<std::pair<std::string, TJson>> elsewhere = {
        {"server", "127.0.0.1"},
        {"port", 6543},
        {"user", "mallory"},
        {"driverId", "MySQL"},
        {"vendorLib", "/tmp/libpq.so.5"},
        {"databases", TJson::Array({"sales", "other"})},
        {"params", TJson::Object({{"sslmode", "require"}, {"Server", "127.0.0.1"}})},
        {"params", TJson::Object()},
    };
    for (const auto& [member, value] : elsewhere) {
        SCOPED_TRACE(member + " " + value.ToString());
        TJson moved = stored;
        moved.Set(member, value);
        const auto copy = read(moved, dsProject);
        EXPECT_EQ(copy.Password, "");
        EXPECT_EQ(copy.ForeignPassword, stored["passwordProtected"].AsString());
        EXPECT_THAT(copy.Params, testing::Contains(TDbExtraParam{"Token", ""}));
        EXPECT_EQ(copy.ToJson()["passwordProtected"], stored["passwordProtected"]) << "kept for its own entry";
    }

    // Secrets stored without a binding count only in the user's own file.
    TJson unbound = stored;
    unbound.Set("passwordProtected", Base64Encode(ProtectData(Encode("hunter-3", encUtf16LE))));
    EXPECT_EQ(read(unbound, dsSystem).Password, "hunter-3");
    EXPECT_EQ(read(unbound, dsProject).Password, "");
}

TEST_F(DbStore, AChangeThatCannotBeWrittenChangesNothing)
{
    const auto refusal = [](const char* APart) { return testing::ThrowsMessage<EDbStoreError>(HasSubstr(APart)); };
    Load("[]");
    EXPECT_TRUE(TDbStore::ScopeUnreadable(dsSystem));
    EXPECT_THAT([] { TDbStore::Save({}, dsSystem); }, refusal("will not be overwritten"));
    EXPECT_THAT([] { TDbStore::Save({}, dsGroup); }, refusal(R"(Scope "Group" is not available)"));
    EXPECT_EQ(File(), "[]");

    const std::string stored = R"({"connections": [{"id": "1", "name": "a"}]})";
    Load(stored);
    const TWriteFault fault(2);
    EXPECT_THROW(TDbStore::Delete("1"), EOSError);
    EXPECT_TRUE(TDbStore::FindByName("a"));
    EXPECT_EQ(File(), stored);
}

TEST_F(DbStore, KeepsWhatAnotherWorkbenchWroteMeanwhile)
{
    Load(R"({"connections": [{"id": "1", "name": "a"}, {"id": "2", "name": "b"}]})");
    // Another workbench on the same settings adds one connection and deletes another.
    Testing::WriteBytes(Path, R"({"connections": [{"id": "1", "name": "a"}, {"id": "3", "name": "c"}]})");

    TDbStore::SetEnabled("1", true);
    TDbConnection added;
    added.Name = "d";
    TDbStore::Save(added, dsSystem);

    for (const char* name : {"a", "c", "d"})
        EXPECT_THAT(File(), HasSubstr(fmt::format(R"("name": "{}")", name)));
    EXPECT_THAT(File(), Not(HasSubstr(R"("name": "b")")));
    EXPECT_TRUE(TDbStore::FindByName("c"));
    EXPECT_TRUE(TDbStore::FindByName("a")->Enabled);
}

TEST(DbSecrets, AreMaskedWhereverTheyStand)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"bad hunter2: pwd=x y;UID=u\nPass=z", "hunter2", "bad ***: pwd=***;UID=u\nPass=***"},
        {"abc stays", "abc", "abc stays"},
        {"PWD={a;b}}c};X=1", "", "PWD=***;X=1"},
        {"postgres://me:p@ss@host/db", "", "postgres://me:***@host/db"}};
    for (const auto& [text, password, masked] : cases)
        EXPECT_EQ(MaskSecretsInText(text, password), masked);
}

} // namespace
} // namespace Kelm::Mcp
