#include "todo/tests/ServiceFixture.h"

#include "platform/os/Directory.h"
#include "platform/runtime/Encoding.h"

namespace Kelm::Drav {

TServiceFixture::TServiceFixture()
{
    const auto log = [this](const Loc::TBilingual& ALine) { Log.push_back(ALine.English); };
    // The first function reads ActiveProject at each call, so a test switches or closes the
    // project by assigning the field. Service is the last member and is destroyed before the
    // fields that these functions use.
    Service = MakeRef<TDravikManager>(
        TDravEnvironment{[this] { return ActiveProject; }, [this](const auto&) { ++Events; }, log, log});
}

std::string TServiceFixture::Add(const std::string& ATitle, const std::string& APriority)
{
    const auto reply = Service->AddTodo(ATitle, "", APriority, "", "", {}, dcsMcp);
    // A refused to-do fails the test here, but the test goes on.
    EXPECT_EQ(ErrorOf(reply), "");
    return TJson::Parse(reply)["id"].Text();
}

std::string TServiceFixture::SetStatus(const std::string& AId, const std::string& AStatus, TDravChangeSource ASource,
                                       bool AOverride)
{
    return Service->UpdateTodo(AId, "", "", AStatus, "", "", "", ASource, AOverride);
}

void TServiceFixture::Put(const std::string& AFileName, std::string_view ABytes) const
{
    Project.Write(".todo/" + AFileName, ABytes);
}

TJson TServiceFixture::Stored(const std::string& AId) const
{
    // The stored file may start with a byte order mark, which has to go before parsing.
    return TJson::Parse(WithoutUtf8Bom(Project.Read(".todo/" + AId + ".json")));
}

std::map<std::string, std::string> TServiceFixture::Files() const
{
    std::map<std::string, std::string> files;
    for (const auto& entry : ListDirectory(Project.Path(".todo")))
        files[entry.Name] = Testing::ReadBytes(entry.Path);
    return files;
}

std::string TServiceFixture::Order()
{
    return Pluck(Service->ListTodos("", "")["items"]);
}

std::string ErrorOf(const std::string& AReply)
{
    return TJson::Parse(AReply)["error"].Text();
}

std::string Pluck(const TJson& AArray, std::string_view AMember)
{
    TStringArray texts;
    for (const auto& item : AArray.Items())
        texts.push_back(item[AMember].Text());
    return Join(texts, " ");
}

std::string MemberNames(const TJson& AObject)
{
    TStringArray names;
    // The names keep the order of the object, so tests can check that order too.
    for (const auto& member : AObject.Members())
        names.push_back(member.Name);
    return Join(names, " ");
}

} // namespace Kelm::Drav
