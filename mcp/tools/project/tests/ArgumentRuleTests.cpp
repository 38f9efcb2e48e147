// What the server refuses of every tool's arguments before the tool runs, through the real registry: values of another
// type than the schema's, and names that break the rule for names, on each route that takes one.
#include "mcp/tools/project/tests/ProjectToolTest.h"
#include "platform/os/Files.h"

#include <filesystem>
#include <functional>

namespace Kelm::Testing {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

const char Unit[] = "unit Named;\r\n\r\ninterface\r\n\r\nuses\r\n  Vcl.Forms, Vcl.StdCtrls;\r\n\r\ntype\r\n"
                    "  TNamedForm = class(TForm)\r\n    btnGo: TButton;\r\n  end;\r\n\r\nimplementation\r\n\r\n"
                    "{$R *.dfm}\r\n\r\nend.\r\n";
const char Form[] =
    "object NamedForm: TNamedForm\r\n  Caption = 'Named'\r\n  object btnGo: TButton\r\n"
    "    Left = 8\r\n    Top = 8\r\n    Width = 75\r\n    Height = 25\r\n    TabOrder = 0\r\n  end\r\nend\r\n";

class ArgumentRules : public TInvoiceToolTest
{
protected:
    ArgumentRules()
    {
        Write("Named.dfm", Form);
        Write("Named.pas", Unit);
        Ide.Open(FormUnit);
    }

    static std::string ErrorOf(const TToolReply& AReply)
    {
        const auto json = TJson::TryParse(AReply.Text);
        return json && json->IsObject() ? (*json)["error"].AsString() : AReply.Text;
    }

    /// What a refused call must leave as it was: the project, its folder, its to-dos and the form.
    std::string State()
    {
        std::string state = ReadBytes(Example.Project()) + Call("project_get_config").ToString() +
                            Call("project_get_options").ToString() +
                            Answer("drav_list", R"({"project": "Invoice", "status": "all"})").ToString() +
                            Answer("designer_list_components", TJson::Object({{"file", FormUnit}})).ToString();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Path("")))
            state += entry.path().string() + "\n";
        return state;
    }

    const std::string FormUnit = Path("Named.pas");
};

TEST_F(ArgumentRules, AValueOfAnotherTypeThanTheSchemaSaysIsRefusedBeforeTheToolRuns)
{
    const auto before = State();
    const std::tuple<const char*, TJson, const char*> cases[] = {
        {"project_set_options", TJson::Parse(R"({"option": "defines", "value": ["x", "y"]})"),
         "value must be a string, not an array"},
        {"project_set_options", TJson::Parse(R"({"option": "defines", "value": 12})"),
         "value must be a string, not a number"},
        {"file_write", TJson::Parse(R"({"filePath": "typed.txt", "content": 123})"),
         "content must be a string, not a number"},
        {"file_read", TJson::Parse(R"({"filePath": 123})"), "filePath must be a string, not a number"},
        {"drav_add", TJson::Parse(R"({"project": "Invoice", "title": ["t"]})"), "title must be a string, not an array"},
        {"drav_list", TJson::Parse(R"({"project": "Invoice", "priority": "high"})"),
         "priority must be an array of strings, not a string"},
        {"editor_get_lines_range", TJson::Object({{"file", Example.Unit()}, {"startLine", "1"}}),
         "startLine must be an integer, not a string"},
        {"file_search", TJson::Parse(R"({"pattern": "*.pas", "recursive": "yes"})"),
         "recursive must be true or false, not a string"}};
    for (const auto& [tool, arguments, reason] : cases) {
        const auto project =
            std::string(tool).starts_with("project_") ? TJson(arguments).Set("project", "Invoice") : arguments;
        EXPECT_EQ(ErrorOf(Fail(tool, project)), fmt::format("Error: {} - nothing was executed.", reason)) << tool;
    }
    EXPECT_EQ(State(), before);
}

TEST_F(ArgumentRules, ANameWithAControlCharacterOrTooManyCharactersIsRefusedOnEveryRouteAndNothingChanges)
{
    const auto before = State();
    using TArguments = std::function<TJson(const std::string&)>;
    const std::tuple<const char*, const char*, TArguments> routes[] = {
        {"file_write", "filePath",
         [](const std::string& AName) {
             return TJson::Object({{"filePath", AName + ".txt"}, {"content", "x"}});
         }},
        {"file_create_directory", "path",
         [](const std::string& AName) {
             return TJson::Object({{"path", AName}});
         }},
        {"project_rename_file", "newPath",
         [](const std::string& AName) {
             return TJson::Object(
                 {{"oldPath", "InvoiceModel.pas"}, {"newPath", AName + ".pas"}, {"project", "Invoice"}});
         }},
        {"project_add_config", "name",
         [](const std::string& AName) {
             return TJson::Object({{"name", AName}, {"parent", "Release"}, {"project", "Invoice"}});
         }},
        {"designer_add_component", "name",
         [&](const std::string& AName) {
             return TJson::Object({{"file", FormUnit}, {"typeName", "TButton"}, {"name", AName}});
         }},
        {"designer_set_property", "Name", [&](const std::string& AName) {
             return TJson::Object(
                 {{"file", FormUnit}, {"componentName", "btnGo"}, {"propertyName", "Name"}, {"value", AName}});
         }}};
    const std::pair<std::string, const char*> names[] = {
        {"a\nb", "must not contain a control character."},
        {"a\tb", "must not contain a control character."},
        {"a\x1b"
         "b",
         "must not contain a control character."},
        {"a\x7f"
         "b",
         "must not contain a control character."},
        {"C\0"s, "must not contain a control character."},
        // What the client's parser makes of a lone surrogate, "a\ud800b".
        {TJson::Parse(R"("a\ud800b")").AsString(), "must not contain a lone surrogate or U+FFFD"},
        {std::string(300, 'n'), "characters - at most 255 are allowed."}};
    for (const auto& [tool, argument, arguments] : routes)
        for (const auto& [name, reason] : names) {
            const auto error = ErrorOf(Fail(tool, arguments(name)));
            EXPECT_THAT(error, HasSubstr(reason)) << tool << " " << TJson(name).ToString();
            EXPECT_THAT(error, testing::StartsWith("Error: "s + argument + " ")) << tool;
        }
    EXPECT_EQ(State(), before);
}

TEST_F(ArgumentRules, AnEmptyOrBlankRequiredNameIsRefusedAsMissingWhileAnEmptyTextStillMeansWhatItSays)
{
    const auto before = State();
    const auto invoice = [](std::string_view AArguments) { return TJson::Parse(AArguments).Set("project", "Invoice"); };
    const std::tuple<const char*, TJson, const char*> cases[] = {
        {"drav_get", invoice(R"({"id": ""})"), "id"},
        {"drav_delete", invoice(R"({"id": "  "})"), "id"},
        {"drav_move", invoice(R"({"todo_id": "", "before_id": "A0001"})"), "todo_id"},
        {"drav_update_criterion", invoice(R"({"id": "A0001", "criterionId": " ", "text": "t"})"), "criterionId"},
        {"drav_remove_link", invoice(R"({"id": "A0001", "linkId": ""})"), "linkId"},
        {"project_add_file", invoice(R"({"path": ""})"), "path"},
        {"project_remove_file", invoice(R"({"path": " "})"), "path"},
        {"project_rename_file", invoice(R"({"oldPath": "", "newPath": "Other.pas"})"), "oldPath"},
        {"file_read", TJson::Parse(R"({"filePath": ""})"), "filePath"},
        {"designer_delete_component", TJson::Object({{"file", FormUnit}, {"componentName", "\t"}}), "componentName"},
    };
    for (const auto& [tool, arguments, argument] : cases)
        EXPECT_THAT(ErrorOf(Fail(tool, arguments)), testing::StartsWith(fmt::format("Error: {} is required", argument)))
            << tool << " " << arguments.ToString();
    EXPECT_EQ(State(), before);

    // A text, not a name: an empty content writes an empty file.
    Succeed("file_write", TJson::Object({{"filePath", Path("empty.txt")}, {"content", ""}}));
    EXPECT_EQ(ReadBytes(Path("empty.txt")), "");
}

} // namespace
} // namespace Kelm::Testing
