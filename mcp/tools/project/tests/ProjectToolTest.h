// The fixture of the project tools' tests: the example group is open, and calls go to its project "Invoice".
#pragma once

#include "mcp/tests/support/ProjectFixture.h"

namespace Kelm::Testing {

class TInvoiceToolTest : public TProjectToolTest
{
protected:
    TInvoiceToolTest() : TProjectToolTest({}, TOpening::Group) {}

    // Fills in the project only where the arguments name none, so a case can still aim at another
    // one: {"unit": "A"} goes out with "project": "invoice" added, {"project": "X"} goes out as it
    // is.
    static TJson ForInvoice(TJsonArgument AArguments)
    {
        return AArguments.Value.Has("project") ? AArguments.Value : AArguments.Value.Add("project", "invoice");
    }

    TJson Call(std::string_view ATool, const TJsonArgument& AArguments = {})
    {
        return Answer(ATool, ForInvoice(AArguments));
    }

    TJson Set(const TJsonArgument& AArguments) { return Call("project_set_options", AArguments); }

    struct TRefusalCase
    {
        const char* Tool;
        const char* Arguments;
        const char* Text;
    };

    /// Each call must fail with the text, and leave the project file alone.
    void ExpectRefusals(std::initializer_list<TRefusalCase> ACases)
    {
        // Read once before the first case and compared once after the last, so a difference shows
        // that some case wrote the file, not which one.
        const auto before = ReadBytes(Example.Project());
        for (const auto& [tool, arguments, text] : ACases) {
            const auto reply = Fail(tool, ForInvoice(arguments));
            // A refusal may arrive as JSON or as plain text: where it parses, its "error" member
            // is searched, otherwise the whole reply.
            const auto json = TJson::TryParse(reply.Text);
            EXPECT_THAT(json ? (*json)["error"].AsString() : reply.Text, testing::HasSubstr(text)) << arguments;
        }
        EXPECT_EQ(ReadBytes(Example.Project()), before);
    }

    static void Edit(const std::string& AFile, const std::string& AOld, std::string_view ANew)
    {
        const auto bytes = ReadBytes(AFile);
        // Without this check, an AOld that the file lacks would leave it unchanged and the test
        // would run on unedited data.
        ASSERT_THAT(bytes, testing::HasSubstr(AOld));
        WriteBytes(AFile, ReplaceAll(bytes, AOld, ANew));
    }

    void EditProjectFile(const std::string& AOld, std::string_view ANew)
    {
        Edit(Example.Project(), AOld, ANew);
        Succeed("project_open", TJson::Object({{"path", Example.Group()}, {"newGroup", true}}));
    }
};

} // namespace Kelm::Testing
