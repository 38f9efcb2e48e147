/*
 * Turns the program arguments into a TCommandLine and holds the help text. ParseCommandLine sorts
 * each argument into files or options and hands the options to ApplyOption, which sets one field
 * or throws. Nothing is opened or started here; main acts on the result.
 */
#include "workbench/app/Startup.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"

namespace Kelm::Workbench {

namespace {

// Options are compared as a whole, value included, so "--language=fr" is rejected like an unknown
// option. When an option is repeated with another value, the last one wins. Anything that begins
// with "--kelm-" is accepted without effect here, so a misspelt add-on option is not reported at
// this point.
void ApplyOption(const std::string& AOption, TCommandLine& AResult)
{
    if (AOption == "--help" || AOption == "-h")
        AResult.Help = true;
    else if (AOption == "--headless")
        AResult.Headless = true;
    else if (AOption == "--echo")
        AResult.Echo = true;
    else if (AOption == "--verbose")
        AResult.Startup.EchoDebugMessages = true;
    else if (AOption == "--language=en" || AOption == "--language=de")
        AResult.Startup.Language = AOption.ends_with("de") ? TLanguage::lgGerman : TLanguage::lgEnglish;
    else if (AOption == "--theme=light" || AOption == "--theme=dark")
        AResult.Startup.Theme = AOption.ends_with("dark") ? thDark : thLight;
    else if (!StartsWithText(AOption, "--kelm-")) // Add-ons read their own options.
        throw EArgumentException("Unknown option or value: " + AOption);
}

} // namespace

// Reads all arguments even after "--help", so a wrong option behind it still throws.
TCommandLine ParseCommandLine(const std::vector<std::string>& AArguments)
{
    TCommandLine result;
    bool onlyFiles = false;
    for (const auto& argument : AArguments) {
        // After "--" everything is a file, even with a leading dash: "a.dpr -- --echo" gives the
        // files "a.dpr" and "--echo" and leaves Echo false. The separator itself is not stored,
        // but a second one is taken as a file name. A lone "-" counts as an option and throws.
        if (onlyFiles || !argument.starts_with('-'))
            result.Files.push_back(argument);
        else if (argument == "--")
            onlyFiles = true;
        else
            ApplyOption(argument, result);
    }
    return result;
}

// The view refers to a string literal, so it stays valid for the whole run. The text repeats the
// options of ApplyOption and the exit codes of main by hand; change them together.
std::string_view UsageText()
{
    return R"(Usage: kelm-workbench [options] [files or projects]

A small Pascal IDE that loads the Kelm add-ons from beside itself. It opens
projects (.dproj, .dpr, .dpk), project groups (.groupproj) and any text file.

Options:
  --headless          Keep all windows off screen and copy the lines of the
                      message view to the standard output. Chosen by itself
                      when there is no display.
  --echo              Copy those lines, and say when it is ready, also with
                      the windows on the screen.
  --verbose           Copy the add-ons' debug lines to the standard output
                      too; the message view always shows them.
  --language=en|de    The language of the workbench and the add-ons.
  --theme=light|dark  The colours of all windows.
  --kelm-mcp-port:N   The port of the MCP server, for this run.
  --help              Show this text.

SIGTERM and SIGINT end the workbench in order; unsaved changes are discarded.

Exit code: 0 after an orderly end, 1 when it could not start (headless, also
when a file could not be opened), 2 for a wrong command line.
)";
}

} // namespace Kelm::Workbench
