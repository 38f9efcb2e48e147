/*
 * Runs tool definitions through `Call` and `StartCall` and checks the answer, the log lines and
 * the state of the IDE lock and automation counter that each test is about. A tool is built bare
 * or through the registry; the registry gives it declared arguments, against which a call is
 * checked before the body runs. Bodies reach the main thread through `WithIde`, which needs the
 * IDE lock, or through reads that do not take it. Tests that want the main thread to be busy block
 * in `get` or call a second tool from inside a first one. Time limits and the clock are replaced
 * for the scope of a test, so that long waits end quickly.
 */
#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/tests/support/TestHost.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"
#include "mcp/core/server/Kelm.MCP.FileLog.h"
#include "mcp/core/tests/ToolCalls.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wait.h"
#include "tests/support/ShownText.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

class Dispatcher : public testing::Test
{
protected:
    // Skips the registry, so the tool has no declared arguments and its body takes none. The JSON
    // return type puts a refusal into the "error" field of an object, which is what `Answer` needs
    // to parse.
    static TToolDef JsonTool(const char* AName, TMcpToolFunc ABody)
    {
        return {{.Name = AName, .ReturnType = mrtJson}, {}, std::move(ABody)};
    }
    /// The tool as the registry makes it, with its declared arguments.
    static TToolDef Declared(TMcpToolInfo ATool, auto ABody)
    {
        TToolRegistry tools;
        tools.Add(std::move(ATool), std::move(ABody));
        // Copies the definition out, as the registry that owns it ends with this function.
        return *tools.Items()[0];
    }

    // Fits tools that answer in JSON; the refusal of a text tool is a plain line that begins with
    // "Error: " and does not parse.
    static TJson Answer(const TMcpToolResult& AResult) { return TJson::Parse(AResult.Text); }
    // The smallest body that needs the IDE: it does nothing but ask for it, so its answer tells
    // whether the caller was let in.
    static TMcpToolResult UseTheIde()
    {
        return WithIde([] { return TMcpToolResult("{}"); });
    }

    Testing::TTestHost Host;
    // Optional so that a test can end the scope early, as `ShuttingDownEndsEveryWait` does with
    // `reset`. Declared after the host, it is also destroyed before it.
    std::optional<THandOverScope> HandOver{std::in_place};
};

struct TPathArgs
{
    TNameArg Path{"path", ""};
};

TEST_F(Dispatcher, RefusesUnknownParametersBeforeAnythingRuns)
{
    // The body throws, so if it ever ran the answer would carry "it ran" in place of the refusal.
    // With nothing declared, both a and b are unknown and the list of valid parameters reads
    // "(none)".
    TToolDef tool{{.Name = "t"}, {}, []() -> TMcpToolResult { throw Exception("it ran"); }};
    EXPECT_THAT(Call(tool, R"({"a":1,"b":2})").Text,
                AllOf(StartsWith("Error: t does not know the parameter(s) a, b."), EndsWith("parameters: (none).")));

    // Names are compared with their case: "Path" is refused although "path" is declared. A JSON
    // tool also lists the unknown and the valid names in fields of their own, so a caller need not
    // read them out of the sentence.
    tool = Declared({.Name = "t", .ReturnType = mrtJson},
                    [](const TPathArgs&) -> TMcpToolResult { throw Exception("it ran"); });
    const auto result = Call(tool, R"({"Path":1})");
    EXPECT_TRUE(result.IsError);
    EXPECT_THAT(result.Text, EndsWith(R"(path.","unknownParameters":["Path"],"validParameters":["path"]})"));
}

// Two required arguments and an optional one, so that a refusal can name one missing argument or
// join two with "and".
struct TWriteArgs
{
    TArg<std::string> File{"file", "", Required};
    TArg<std::string> Content{"content", "", Required};
    TArg<bool> Force{"force", ""};
};

TEST_F(Dispatcher, RefusesARequiredArgumentLeftOutBeforeAnythingRunsButTakesAnEmptyOne)
{
    // Filled by the body alone, so it also shows whether the body ran.
    std::string written;
    const auto tool = Declared({.Name = "t"}, [&](const TWriteArgs& AArgs) {
        written = ArgString(AArgs.File) + "=" + ArgString(AArgs.Content);
        return TMcpToolResult("ok");
    });
    // A null counts as left out: content given as null is refused in the same words as content
    // that is missing. Giving only the optional argument does not help either of the required
    // ones.
    for (const auto& [arguments, refusal] : std::initializer_list<std::pair<const char*, const char*>>{
             {R"({"file": "a"})", "Error: content is required"},
             {R"({"file": "a", "content": null})", "Error: content is required"},
             {R"({"force": true})", "Error: file and content are required"},
             {"{}", "Error: file and content are required"}}) {
        const auto result = Call(tool, arguments);
        EXPECT_TRUE(result.IsError) << arguments;
        EXPECT_EQ(result.Text, refusal) << arguments;
    }
    EXPECT_EQ(written, "");
    // An empty string is a value, not a gap. The body runs with file "a" and an empty content and
    // writes "a" + "=" + "", which is "a=".
    EXPECT_EQ(Call(tool, R"({"file": "a", "content": ""})").Text, "ok");
    EXPECT_EQ(written, "a=");
}

// One argument for each kind of schema type used here, none of them required, so that a call can
// give a single one and be judged by it alone.
struct TTypedArgs
{
    TArg<std::string> Text{"text", ""};
    TArg<int> Count{"count", ""};
    TArg<bool> Force{"force", ""};
    TArg<TStringArray> Names{"names", ""};
    TArg<TJson> Data{"data", ""};
};

TEST_F(Dispatcher, RefusesAValueOfAnotherTypeThanItsSchemaBeforeAnythingRuns)
{
    int runs = 0;
    // The comma counts the run before the answer is made, so the counter tells runs from refusals.
    auto tool = Declared({.Name = "t"}, [&](const TTypedArgs&) { return ++runs, TMcpToolResult("ran"); });
    // These pass the type check. 1.5 is let through for an integer because any JSON number fits at
    // this stage; a tool that reads it with `ArgIntRequired` refuses it later. A null text counts
    // as left out, and data takes JSON of any kind.
    for (const auto* arguments :
         {R"({"text": "x", "count": 3, "force": false, "names": ["a"], "data": {"a": 1}})", R"({"count": 1.5})",
          R"({"count": -2e3, "names": [], "data": "x"})", R"({"data": [1, "a"], "text": null})"})
        EXPECT_EQ(Call(tool, arguments).Text, "ran") << arguments;
    EXPECT_EQ(runs, 4);

    // Values are not converted: "5" is no integer, "true" and 1 are no Booleans, and a lone string
    // is not taken as a list of one. Lists are checked down to their elements, where null is
    // refused although it may stand for a whole argument left out.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"text": 12})", "text must be a string, not a number"},
        {R"({"text": ["t"]})", "text must be a string, not an array"},
        {R"({"text": {"a": 1}})", "text must be a string, not an object"},
        {R"({"text": true})", "text must be a string, not a Boolean"},
        {R"({"count": "5"})", "count must be an integer, not a string"},
        {R"({"force": "true"})", "force must be true or false, not a string"},
        {R"({"force": 1})", "force must be true or false, not a number"},
        {R"({"names": "a"})", "names must be an array of strings, not a string"},
        {R"({"names": ["a", 3]})", "names must be an array of strings, not an array that holds a number"},
        {R"({"names": [null]})", "names must be an array of strings, not an array that holds null"}};
    for (const auto& [arguments, reason] : refused) {
        const auto result = Call(tool, arguments);
        EXPECT_TRUE(result.IsError) << arguments;
        EXPECT_EQ(result.Text, fmt::format("Error: {} - nothing was executed.", reason));
    }
    // Still the four accepted calls from above, so none of the refused ones reached the body.
    EXPECT_EQ(runs, 4);
    // The form of a refusal follows the return type at the time of the call, so changing it on the
    // same definition moves the same sentence into the "error" field.
    tool.ReturnType = mrtJson;
    EXPECT_EQ(Answer(Call(tool, R"({"text": 12})"))["error"],
              "Error: text must be a string, not a number - nothing was executed.");
}

// The same rule is applied to two kinds of argument: a name is measured as a whole, a path by each
// name between its separators.
struct TNamedArgs
{
    TNameArg Name{"name", ""};
    TPathArg Path{"path", ""};
};

TEST_F(Dispatcher, RefusesANameOrPathThatBreaksTheRuleForNamesBeforeAnythingRuns)
{
    int runs = 0;
    const auto tool = Declared({.Name = "t"}, [&](const TNamedArgs&) { return ++runs, TMcpToolResult("ran"); });
    const auto longest = std::string(LongestName, 'x');
    // A name of exactly the longest length still passes, as do letters outside ASCII and spaces.
    for (const auto& name : {"Button1"s, longest, "Grüße"s, "a b"s})
        EXPECT_EQ(Call(tool, TJson::Object({{"name", name}}).ToString()).Text, "ran") << name;
    // The limit does not count the whole path. This one has 1 + 255 + 1 + 255 + 6 = 518 characters
    // and passes, because none of its names is longer than 255.
    EXPECT_EQ(Call(tool, TJson::Object({{"path", "/" + longest + "/" + longest + "/a.txt"}}).ToString()).Text, "ran");
    EXPECT_EQ(runs, 5);

    const auto control = [](const char* AWhat) {
        return fmt::format("{} must not contain a control character.", AWhat);
    };
    // The escapes stand in raw strings, so it is the JSON parser that turns them into characters.
    // U+0085 takes two bytes in UTF-8, so a look at single bytes below 0x20 would miss it, and
    // U+0000 must not end the text early. The last case shows that a backslash separates names
    // too: the part before it has 255 + 1 = 256 characters, while counting on to the end would
    // give 258.
    const std::pair<std::string, std::string> refused[] = {
        {R"({"name": "a\nb"})", control("name")},
        {R"({"name": "a\tb"})", control("name")},
        {R"({"name": "a\u001bb"})", control("name")},
        {R"({"name": "a\u007fb"})", control("name")},
        {R"({"name": "C\u0000"})", control("name")},
        {R"({"name": "a\u0085b"})", control("name")},
        {R"({"path": "/tmp/a\nb.txt"})", control("path")},
        {R"({"name": "a\ud800b"})",
         "name must not contain a lone surrogate or U+FFFD, which stands for a character that could not be read."},
        {R"({"path": "a\udc00.txt"})",
         "path must not contain a lone surrogate or U+FFFD, which stands for a character that could not be read."},
        {TJson::Object({{"name", longest + "x"}}).ToString(), "name has 256 characters - at most 255 are allowed."},
        {TJson::Object({{"path", "/a/" + longest + "x\\b"}}).ToString(),
         "path holds a name of 256 characters - at most 255 are allowed."}};
    for (const auto& [arguments, reason] : refused) {
        const auto result = Call(tool, arguments);
        EXPECT_TRUE(result.IsError) << arguments;
        EXPECT_EQ(result.Text, "Error: " + reason) << arguments;
    }
    EXPECT_EQ(runs, 5);
}

// `RequiredWordedByTool` lets a call without the argument through to the body, so the tool's own
// check has to refuse it.
struct TOpenArgs
{
    TArg<std::string> FileName{"fileName", "", RequiredWordedByTool};
};

TEST_F(Dispatcher, LeavesAnArgumentThatItsToolRefusesInItsOwnWordsToTheTool)
{
    const auto tool = Declared({.Name = "t"}, [](const TOpenArgs& AArgs) {
        return TMcpToolResult(NonBlankArg(AArgs.FileName, "Error: fileName parameter is required"));
    });
    // Missing, null and blank all end in the sentence that the body hands to `NonBlankArg`, not in
    // the server's "fileName is required".
    for (const auto* arguments : {"{}", R"({"fileName": null})", R"({"fileName": " "})"})
        EXPECT_EQ(Call(tool, arguments).Text, "Error: fileName parameter is required") << arguments;
    EXPECT_EQ(Call(tool, R"({"fileName": "a.pas"})").Text, "a.pas");
}

// Not marked as required, so a call without it gets as far as the body and `ArgIntRequired` does
// the refusing there.
struct TNumberArgs
{
    TArg<int> N{"n", ""};
};

TEST_F(Dispatcher, ShapesEveryFailureAsTheToolAnswers)
{
    using TFailure = std::function<void(const TNumberArgs&)>;
    // Holds the failure, the answer of a text tool and, where it differs, the "error" of a JSON
    // tool; a null there means both are the same. They differ for `EToolRefusal`: JSON keeps its
    // bare message, text puts "Error: " before it. An exception without a message is reported by
    // its class name, so the answer is never an empty error.
    const std::tuple<TFailure, const char*, const char*> cases[] = {
        {[](const TNumberArgs& AArgs) { ArgIntRequired(AArgs.N); },
         R"(Error: Missing value for "n" - this parameter is required.)", nullptr},
        {[](const TNumberArgs&) { throw EConvertError(""); }, "Error: EConvertError", nullptr},
        {[](const TNumberArgs&) { throw EToolRefusal("no such thing"); }, "Error: no such thing", "no such thing"}};
    for (const auto& [failure, text, jsonError] : cases) {
        // The failure is thrown inside `WithIde`, so it has to travel from the main thread back to
        // the call. The result after the comma is there for the return type and is not reached.
        auto tool = Declared({.Name = "t", .ReturnType = mrtJson}, [&, &failure = failure](const TNumberArgs& AArgs) {
            return WithIde([&] { failure(AArgs); }), TMcpToolResult();
        });
        EXPECT_EQ(Answer(Call(tool))["error"], jsonError ? jsonError : text);
        tool.ReturnType = mrtString;
        const auto result = Call(tool);
        EXPECT_TRUE(result.IsError);
        EXPECT_EQ(result.Text, text);
    }
    // An exception that leaves `WithIde` must give the lock back, or the next tool would find the
    // IDE busy.
    EXPECT_FALSE(GetIdeLockState().Held);
}

TEST_F(Dispatcher, LogsTheStartOfAnError)
{
    // The log keeps the first 300 characters of the message and then writes "...". The line break
    // comes after 500 characters and so falls away with the rest.
    Call(JsonTool("t", [] { return JsonErrorResult(std::string(500, 'x') + "\nmore"); }));
    EXPECT_THAT(LastToolError()->Text, EndsWith("ms) - " + std::string(300, 'x') + "..."));
    // A failed answer without "error", written over several lines, is logged on one.
    Call(JsonTool("t", [] {
        return TMcpToolResult(TJson::Object({{"success", true}, {"signed", false}}).Format(), true);
    }));
    EXPECT_THAT(LastToolError()->Text, EndsWith(R"(ms) - {"success":true,"signed":false})"));
    EXPECT_THAT(Testing::ReadBytes(LogFilePath()), HasSubstr("[error] t ("));

    // A thrown error quotes a value of any length; the answer keeps it, the log its start.
    const auto value = std::string(1'000'000, 'v');
    // The message is built from a value of a million characters, far above what a log line should
    // hold.
    const auto thrown = Declared({.Name = "t"}, [&](const TNumberArgs&) -> TMcpToolResult {
        throw EArgumentException("Invalid value \"" + value + "\"");
    });
    EXPECT_EQ(Call(thrown).Text, "Error: Invalid value \"" + value + "\"");
    // The cut counts the whole message, not the value: `Invalid value "` takes 15 characters,
    // which leaves 285 of the 300 for the value.
    EXPECT_THAT(LastToolError()->Text, EndsWith("ms) - Invalid value \"" + std::string(285, 'v') + "..."));
    // Bounds the whole file after three failed calls, so the long value cannot have slipped in by
    // another line either.
    EXPECT_LT(Testing::ReadBytes(LogFilePath()).size(), size_t{10'000});
}

TEST_F(Dispatcher, OnlyToolsThatActAsAnAgentHoldTheAutomationCounter)
{
    // The body reports the counter as it stands during its own call. A tool without marks counts
    // as acting for an agent, so the plain probe answers "true".
    const auto probe = JsonTool("t", [] { return JsonResult(GetAutomation()->IsAutomationActive()); });
    EXPECT_EQ(Call(probe).Text, "true");
    // Either mark is enough to keep the counter untouched. The plus turns each lambda into a
    // function pointer, which gives both the one type that the list needs.
    for (const auto mark : {+[](TToolDef& ATool) { ATool.Annotations.ReadOnly = true; },
                            +[](TToolDef& ATool) { ATool.ActsAsPerson = true; }}) {
        // A fresh copy each time, so that the second mark is tested without the first.
        auto tool = probe;
        mark(tool);
        EXPECT_EQ(Call(tool).Text, "false");
    }
}

struct TTextArgs
{
    TArg<std::string> A{"a", "", Required};
};

TEST_F(Dispatcher, TheCallTravelsToTheMainThread)
{
    using TBody = std::function<TMcpToolResult(const TTextArgs&)>;
    const auto describe = [](const TTextArgs& AArgs) {
        // Keeps the address of the arguments, not a copy. That holds because the closure's result
        // is what the body returns, so it has run before the arguments go away.
        return [args = &AArgs] {
            return TMcpToolResult(
                fmt::format("{} {} {}", MainThread::IsCurrent(), ArgString(args->A), CurrentSessionId()));
        };
    };
    // Both ways to the main thread must bring along the arguments and the session of the caller,
    // although the closure runs on another thread than the call.
    for (const TBody& body : {TBody([&](const TTextArgs& AArgs) { return WithIde(describe(AArgs)); }),
                              TBody([&](const TTextArgs& AArgs) { return ReadOnMainThread(describe(AArgs)); })})
        EXPECT_EQ(Call(Declared({}, body), R"({"a":"x"})").Text, "true x session");
    // The session is set on the main thread just for the time of the closure; if it stayed, later
    // work there would pass for that caller's.
    EXPECT_EQ(CurrentSessionId(), "");
}

TEST_F(Dispatcher, ASecondCallerIsToldAtOnceWhoHasTheIde)
{
    TJson locked;
    TJson nested;
    // Both inner calls are made from within the closure of "first", while it holds the lock and
    // occupies the main thread. "second" asks for the lock and is refused for that. "third" asks
    // for the main thread without the lock and is refused because it would run in the middle of
    // the work of "first". Waiting in either case would block for ever, since "first" cannot go on
    // until the inner call returns.
    Call(JsonTool("first", [&] {
        return WithIde([&] {
            locked = Answer(Call(JsonTool("second", UseTheIde)));
            nested = Answer(Call(JsonTool("third", [] { return SyncToolOnMainThread([] { return "ran"; }); })));
            return TMcpToolResult();
        });
    }));
    EXPECT_THAT(locked["error"].AsString(), StartsWith(R"(IDE is busy: tool "first" has been running for)"));
    EXPECT_EQ(locked["busy"], true);
    EXPECT_EQ(nested["runningTool"], "first");
    EXPECT_EQ(nested["nestedCall"], true);
    // Once "first" has returned, the lock is free and the same body gets through.
    EXPECT_FALSE(Call(JsonTool("later", UseTheIde)).IsError);
}

TEST_F(Dispatcher, ARefusalIsShownInTheTabsLanguageWhileAgentsReadItInEnglish)
{
    // Sets how long the read in the "no turn" case waits; the "0.5 s" in its expected texts comes
    // from here.
    const TScopedTimeLimit read(TimeLimits::Mcp::MainThreadRead, 500ms);
    // One refusal with its two readings; the call is kept as a function and made later, in the
    // loop, so that its log lines can be told from those of the other cases.
    struct TCase
    {
        std::function<std::string()> Answer;
        /// What the agent and the log's English half read, and the start of what the Kelm tab shows.
        std::string English, Shown;
    };
    // Makes the given tool's call while "first" has the IDE, and carries its answer out through a
    // local, as the answer of "first" itself is not wanted. The tool is moved into the closure
    // because the case runs after this function has returned.
    const auto inFirst = [&](TToolDef ATool) {
        return [&, tool = std::move(ATool)] {
            std::string answer;
            Call(
                JsonTool("first", [&] { return WithIde([&] { return answer = Call(tool).Text, TMcpToolResult(); }); }));
            return answer;
        };
    };
    // `TextErrorResult` adds the "Error: " in front, so the cases pass the bare sentence.
    const auto returning = [](std::string AError) {
        return [error = std::move(AError)] { return Call(JsonTool("t", [&] { return TextErrorResult(error); })).Text; };
    };
    const TToolDef unknown{{.Name = "t"}, {}, [] { return TMcpToolResult("ran"); }};
    // Covers three refusals: a string fails the type check before the body, while 1.5 and a
    // missing value reach `ArgIntRequired`.
    const auto number = Declared({.Name = "t"}, [](const TNumberArgs& AArgs) {
        ArgIntRequired(AArgs.N);
        return TMcpToolResult("ran");
    });
    const auto required = Declared({.Name = "t"}, [](const TWriteArgs&) { return TMcpToolResult("ran"); });
    const auto named =
        Declared({.Name = "t"}, [](const TPathArgs& AArgs) { return TMcpToolResult(NameArg(AArgs.Path)); });
    // Builds the arguments as JSON, which escapes the tab and other special characters, so the
    // name reaches the rule for names unchanged.
    const auto withName = [&](std::string AName) {
        return [&, name = std::move(AName)] { return Call(named, TJson::Object({{"path", name}}).ToString()).Text; };
    };
    // The expected tab texts are made from a key, the English pattern and its values, so they fit
    // the language of the run. `ShownFormatUpTo` stops at the given mark where the rest cannot be
    // known beforehand, as with the milliseconds a tool has been running.
    const TCase cases[] = {
        {inFirst(JsonTool("second", UseTheIde)), R"(IDE is busy: tool "first" has been running for )",
         Testing::ShownFormatUpTo("Refusal.BusyTool",
                                  R"(IDE is busy: tool "%s" has been running for %s ms. Retry shortly.)", "%s ms",
                                  "first")},
        {inFirst(JsonTool("third", [] { return SyncToolOnMainThread([] { return "ran"; }); })),
         R"(IDE is busy: the IDE main thread is still working for tool "first" ()",
         Testing::ShownFormatUpTo("Refusal.BusyNested",
                                  R"(IDE is busy: the IDE main thread is still working for tool "%s" (%s ms so far), )"
                                  "and this call would have run nested inside that work. Retry shortly.",
                                  "%s ms", "first")},
        {[&] { return Call(unknown, R"({"a":1,"b":2})").Text; },
         "Error: t does not know the parameter(s) a, b. Nothing was executed - an unknown parameter would be ignored "
         "and the call would silently run with defaults. Valid parameters: (none).",
         Testing::ShownFormat("Refusal.UnknownParams",
                              "Error: %s does not know the parameter(s) %s. Nothing was executed - an unknown "
                              "parameter would be ignored and the call would silently run with defaults. Valid "
                              "parameters: %s.",
                              "t", "a, b", Testing::ShownText("Refusal.NoParams", "(none)"))},
        {[&] { return Call(required, R"({"force":true})").Text; }, "Error: file and content are required",
         Testing::ShownFormat("Refusal.BothRequired", "Error: %s and %s are required", "file", "content")},
        {[&] { return Call(required, R"({"file":"a"})").Text; }, "Error: content is required",
         Testing::ShownFormat("Refusal.Required", "Error: %s is required", "content")},
        {[&] { return Call(number, R"({"n":1.5})").Text; },
         R"(Invalid value for "n": "1.5" - expected a whole number.)",
         Testing::ShownFormat("Refusal.InvalidValue", R"(Invalid value for "%s": %s - %s.)", "n", R"("1.5")",
                              Testing::ShownFormat("Refusal.Expected", "expected %s",
                                                   Testing::ShownText("Refusal.WholeNumber", "a whole number")))},
        {[&] { return Call(number, R"({"n":"x"})").Text; },
         "Error: n must be an integer, not a string - nothing was executed.",
         Testing::ShownFormat("Refusal.WrongType", "Error: %s must be %s, not %s - nothing was executed.", "n",
                              Testing::ShownText("Refusal.AnInteger", "an integer"),
                              Testing::ShownText("Refusal.AString", "a string"))},
        {[&] { return Call(number).Text; }, R"(Missing value for "n" - this parameter is required.)",
         Testing::ShownFormat("Refusal.MissingValue", R"(Missing value for "%s" - this parameter is required.)", "n")},
        // Nobody serves the queue while the call waits, so the read gets no turn.
        {[&] { return StartCall(JsonTool("read", [] { return ReadOnMainThread([] { return "{}"; }); })).get().Text; },
         "read got no turn on the IDE main thread within 0.5 s - the main thread is busy",
         Testing::ShownFormatUpTo("Refusal.NoTurn",
                                  "%s got no turn on the IDE main thread within %s s - the main thread is busy (with a "
                                  "halted process the debugger may be loading symbols, or a modal loop of the IDE is "
                                  "running).",
                                  " (", "read", "0.5")},
        {withName("a\tb"), "Error: path must not contain a control character.",
         Testing::ShownFormat(
             "Refusal.AnyError", "Error: %s",
             Testing::ShownFormat("Refusal.ControlCharacter", "%s must not contain a control character.", "path"))},
        {withName("a\uFFFD"),
         "Error: path must not contain a lone surrogate or U+FFFD, which stands for a character that could not be read.",
         Testing::ShownFormat("Refusal.AnyError", "Error: %s",
                              Testing::ShownFormat("Refusal.LoneSurrogate",
                                                   "%s must not contain a lone surrogate or U+FFFD, which stands for a "
                                                   "character that could not be read.",
                                                   "path"))},
        {withName(std::string(LongestName + 1, 'x')), "Error: path has 256 characters - at most 255 are allowed.",
         Testing::ShownFormat("Refusal.AnyError", "Error: %s",
                              Testing::ShownFormat("Refusal.TooLong", "%s has %s characters - at most %s are allowed.",
                                                   "path", "256", "255"))},
        // A tool that hands on one of the server's refusals, and one that answers in its own words.
        {returning("IDE is busy: another tool is running. Retry shortly."),
         "Error: IDE is busy: another tool is running. Retry shortly.",
         Testing::ShownFormat(
             "Refusal.AnyError", "Error: %s",
             Testing::ShownText("Refusal.BusyAnyTool", "IDE is busy: another tool is running. Retry shortly."))},
        {returning("no such thing"), "Error: no such thing",
         Testing::ShownFormat("Refusal.AnyError", "Error: %s", "no such thing")},
    };
    for (const auto& [answer, english, shown] : cases) {
        // Later lines belong to this case. The same count is used for both logs, which therefore
        // have to grow line by line together.
        const auto lines = Host.Log().size();
        const auto text = answer();
        // Some tools answer in JSON and some in plain text. Text does not parse and becomes a JSON
        // null without a string under "error", and then the text itself is searched.
        const auto json = TJson::TryParse(text).value_or(nullptr);
        EXPECT_THAT(json["error"].IsString() ? json["error"].AsString() : text, HasSubstr(english));
        const std::vector tab(Host.Log().begin() + lines, Host.Log().end());
        const std::vector agents(Host.EnglishLog().begin() + lines, Host.EnglishLog().end());
        EXPECT_THAT(tab, testing::Contains(HasSubstr(shown))) << english;
        EXPECT_THAT(agents, testing::Contains(HasSubstr(english)));
    }
}

TEST_F(Dispatcher, AToolsFamilyReadsItsOwnErrorsFirstAlsoWhenTheyAreThrownOrFramed)
{
    // Gives a pair of the text for the tab and the English one. `Untranslated` marks a sentence
    // this family does not know, which leaves it to the server.
    const auto family = [](std::string_view AEnglish) {
        const std::string_view known[] = {"Error: in own words", "Error: refused in own words", "thrown in own words",
                                          "framed in own words"};
        // Cuts the 12 characters of " is required" and keeps what stands before them as the value:
        // "title is required" gives "title ist nötig". Handed the sentence with its frame, it
        // would take "Error: title" for the value.
        if (AEnglish.ends_with(" is required"))
            return Loc::TBilingual{std::string(AEnglish.substr(0, AEnglish.size() - 12)) + " ist nötig",
                                   std::string(AEnglish)};
        return std::ranges::count(known, AEnglish)
                   ? Loc::TBilingual{"family: " + std::string(AEnglish), std::string(AEnglish)}
                   : Loc::Untranslated(AEnglish);
    };
    const auto tool = [&](TMcpToolFunc ABody) {
        // The family's reader is part of the definition, so it applies to whatever this tool
        // answers or throws.
        return TToolDef{{.Name = "t"}, {.ShownError = family}, std::move(ABody)};
    };
    const std::pair<TToolDef, std::string> cases[] = {
        {tool([] { return JsonErrorResult("Error: in own words"); }), "family: Error: in own words"},
        {tool([]() -> TMcpToolResult { throw EToolRefusal("Error: refused in own words"); }),
         "family: Error: refused in own words"},
        {tool([]() -> TMcpToolResult { throw Exception("thrown in own words"); }), "family: thrown in own words"},
        {tool([] { return TextErrorResult("framed in own words"); }),
         Testing::ShownFormat("Refusal.AnyError", "Error: %s", "family: framed in own words")},
        // What the family does not know is the server's to read.
        {tool([] { return JsonErrorResult("Error: no such thing"); }),
         Testing::ShownFormat("Refusal.AnyError", "Error: %s", "no such thing")},
        // A wording of the family that begins with a value does not take the frame for a part of it.
        {tool([] { return JsonErrorResult("Error: title is required"); }),
         Testing::ShownFormat("Refusal.AnyError", "Error: %s", "title ist nötig")},
        // An answer without "error" keeps its form, with each text read on its own: the family's, and an error that
        // the tool caught.
        {tool([] {
             return JsonResult(TJson::Object({{"done", false}, {"reason", "framed in own words"}}), true);
         }),
         R"({"done":false,"reason":"family: framed in own words"})"},
        {tool([] {
             // The noted pair is also found inside a longer text: "E: caught" is shown as "E:
             // gefangen", with the tool's own "E: " kept.
             NoteCaughtError(Loc::TBilingual{"gefangen", "caught"});
             return JsonResult(TJson::Object({{"files", TJson::Array({TJson::Object({{"error", "E: caught"}})})}}),
                               true);
         }),
         R"({"files":[{"error":"E: gefangen"}]})"}};
    for (const auto& [definition, shown] : cases) {
        const auto lines = Host.Log().size();
        EXPECT_TRUE(Call(definition).IsError);
        const std::vector tab(Host.Log().begin() + lines, Host.Log().end());
        // The end of the log line's head is part of the search, so the shown text must follow it
        // directly and no second "Error: " can stand between them.
        EXPECT_THAT(tab, testing::Contains(HasSubstr("ms) - " + shown))) << shown;
    }
}

TEST_F(Dispatcher, ALockHeldPastItsLimitIsReportedAsStuck)
{
    // With a limit of zero, any time that can be measured is too long.
    const TScopedTimeLimit stuck(TimeLimits::Mcp::StuckLock, 0ms);
    Call(JsonTool("first", [&] {
        return WithIde([&] {
            // Lets the lock grow older than the limit before "second" asks for it; without the
            // pause the age could still read 0 ms. It is the refused second call that brings the
            // report about.
            std::this_thread::sleep_for(2ms);
            return Call(JsonTool("second", UseTheIde));
        });
    }));
    EXPECT_THAT(Host.Log(), testing::Contains(HasSubstr(Testing::ShownFormatUpTo(
                                "IdeLock.Stuck",
                                "IdeLock: \"%s\" holds the lock for %d ms - a tool may be stuck on the main thread "
                                "(unhandled modal dialog?).",
                                "%d", "first"))));
}

TEST_F(Dispatcher, WorkThatOutlastsItsCallKeepsTheIdeUntilItEnds)
{
    // Lives in the test, not in the body, because the callback writes to it after the call has
    // returned.
    std::string late;
    // Nobody serves the queue while `get` blocks, so the work gets no turn.
    const auto outcome = StartCall(JsonTool("slow", [&] {
                             // Ends with the body, yet the IDE stays taken: the posted work is
                             // still in the queue and holds on to it.
                             const TIdeLock lock;
                             const auto waiter = PostToolWork([]() -> TMcpToolResult { throw Exception("too late"); },
                                                              {.OnLateResult = [&](const TMcpToolResult& AResult) {
                                                                  late = AResult.Text;
                                                                  LogLateResult(AResult);
                                                              }});
                             // A wait of 0 ms gives up at once, so the call answers "true" for
                             // timed out and leaves its work behind.
                             return JsonResult(WaitForToolWork(*waiter, 0ms).Outcome == woTimedOut);
                         })).get();
    EXPECT_EQ(outcome.Text, "true");
    // The automation counter belongs to the work as well, so the work still counts as an agent's
    // when it runs at last.
    EXPECT_TRUE(GetAutomation()->IsAutomationActive());
    EXPECT_EQ(Answer(StartCall(JsonTool("next", UseTheIde)).get())["continuesAfterCall"], true);

    // Serves the queue at last. The work throws, and with no call left to answer, the error goes
    // to `OnLateResult` in the JSON form of the tool.
    MainThread::Pump();
    EXPECT_EQ(late, R"({"error":"Error: too late"})");
    // Agents read the whole answer; the tab shows a refusal's message in its language.
    const auto line = [](std::string_view AAnswer) {
        return Testing::ShownFormat("Server.LateResult", "%s finished after the call had returned: %s", "slow",
                                    AAnswer);
    };
    const auto shown = Testing::ShownFormat("Refusal.AnyError", "Error: %s", "too late");
    // In a German run the tab shows the translated message, in an English one the same JSON that
    // the agents read.
    EXPECT_THAT(Host.Log(), testing::Contains(HasSubstr(line(Testing::RunInGerman() ? shown : late))));
    EXPECT_THAT(Host.EnglishLog(), testing::Contains(HasSubstr("slow finished after the call had returned: " + late)));
    // Lock and counter are given back when the work ends, even though it ended with an exception.
    EXPECT_FALSE(GetIdeLockState().Held);
    EXPECT_FALSE(GetAutomation()->IsAutomationActive());
}

TEST_F(Dispatcher, AReadThatGetsNoTurnSaysSoAndLogsThatItWaits)
{
    // The read gives up after half a second, and a report interval of zero makes it log its
    // waiting right away, hence "for 0 s".
    const TScopedTimeLimit read(TimeLimits::Mcp::MainThreadRead, 500ms), report(TimeLimits::Mcp::ProgressReport, 0ms);
    // Nobody serves the queue while `get` blocks, so the read gets no turn.
    const auto answer = Answer(StartCall(JsonTool("read", [] { return ReadOnMainThread([] { return "{}"; }); })).get());
    EXPECT_THAT(answer["error"].AsString(), StartsWith("read got no turn on the IDE main thread within 0.5 s"));
    EXPECT_EQ(answer["stillRunning"], true);
    EXPECT_THAT(Testing::ReadBytes(LogFilePath()), HasSubstr("read: waiting for the IDE main thread for 0 s"));
}

TEST_F(Dispatcher, AWaitLogsAtEachMarkItPassesAndWhenItsTimeIsUp)
{
    const TScopedTimeLimit report(TimeLimits::Mcp::ProgressReport, 500ms);
    // The clock moves 300 ms each time the wait looks at the work, so it passes the mark at 500 ms and the limit.
    TFakeClock clock(CurrentTime());
    // Never reports the work as done, so the wait can end only by its time limit.
    const auto lookedAgain = [&] {
        clock.Advance(300ms);
        return false;
    };
    const auto watched = Call(JsonTool("watch", [&] {
        // The looks leave the clock at 300, 600, 900 and 1200 ms. The one at 600 is past the mark
        // of 500 and logs "0 s", the one at 1200 is past the limit of 1000 and logs "1 s"; the
        // seconds are cut, not rounded. The answer "false" says the work did not finish.
        return JsonResult(WatchWaiter(*NewToolWaiter(), 1000ms, Loc::Untranslated("waiting"), lookedAgain));
    }));
    EXPECT_EQ(watched.Text, "false");
    std::vector<std::string> lines;
    // Takes each line from the message on, so that whatever the log writes before it does not
    // matter.
    for (const auto& line : Split(Testing::ReadBytes(LogFilePath()), '\n'))
        if (const auto at = line.find("watch: waiting"); at != std::string::npos)
            lines.push_back(Trim(line.substr(at)));
    EXPECT_THAT(lines, testing::ElementsAre("watch: waiting 0 s", "watch: waiting 1 s"));
}

TEST_F(Dispatcher, ShuttingDownEndsEveryWait)
{
    // Three ways to wait: for the IDE, for a posted read and in a polling loop. The limits of an
    // hour make sure that it is not a timeout that ends the last two.
    TRunningCall calls[] = {
        StartCall(JsonTool("sync", UseTheIde)),
        StartCall(JsonTool("posted", [] { return ReadOnMainThread([] { return "{}"; }, 1h); })),
        StartCall(JsonTool("polling", [] { return JsonResult(PollUntil(1h, 1ms, [] { return false; })); }))};
    // Ends the hand-over while the calls are under way. A wait that did not notice would keep
    // `Finish` from returning.
    HandOver.reset();
    for (auto& call : calls)
        EXPECT_TRUE(Finish(std::move(call)).IsError);
}

} // namespace
} // namespace Kelm::Mcp
