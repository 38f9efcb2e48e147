/*
 * Loads the plug-in's settings into one JSON document, repairs that document in memory and serves
 * the getters and setters from it. The constructor fixes the order: Load reads the file,
 * Normalised gives each known setting a value of the right type, and then the stored values and
 * the command line are checked. Whatever goes wrong on the way is collected as English text in
 * FProblems and does not stop the start. Afterwards getters copy values out through Stored and
 * setters go through Store, both under FLock. The port switch stays outside the document, so it is
 * not saved.
 */
#include "mcp/core/server/Kelm.MCP.Config.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.SettingsFiles.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/DateTime.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <mutex>

namespace Kelm::Mcp {

namespace {

constexpr Loc::TWording NotWritten{"Config.NotWritten", "cannot be written (%s)"};
constexpr Loc::TWording NotAnObject{"Config.NotAnObject",
                                    "not a JSON object - the defaults apply, the file is left as it is"};
constexpr Loc::TWording NotRead{"Config.NotRead",
                                "cannot be read (%s) - the defaults apply, the file is left as it is"};
constexpr Loc::TWording WrongType{
    "Config.WrongType",
    R"("%s" holds %s, which is no value of its type - %s applies, and the file stays as it is until the settings are saved)"};
constexpr Loc::TWording BadPort{"Config.BadPort", "port %s is outside 1..65535 - 8080 applies"};
constexpr Loc::TWording BadEndpoint{"Config.BadEndpoint", R"(endpoint "%s" does not start with "/" - /mcp applies)"};
constexpr Loc::TWording BadSwitch{
    "Config.BadSwitch", R"(the command line switch %s"%s" is not a port in 1..65535 - the server does not start)"};
// ShownProblem passes this table to the lookup of the translated text, so a new wording that can
// end up in FProblems belongs here too.
constexpr Loc::TWording Problems[] = {NotWritten, NotAnObject, NotRead, WrongType, BadPort, BadEndpoint, BadSwitch};

// The texts of BadPort and BadEndpoint spell out these two defaults, so they have to change
// together.
constexpr int DefaultPort = 8080;
constexpr char DefaultEndpoint[] = "/mcp";
constexpr std::string_view PortSwitch = "--kelm-mcp-port:";

constexpr char PortKey[] = "port";
constexpr char EndpointKey[] = "endpoint";
constexpr char AutoStartKey[] = "autoStart";
constexpr char ClaudePushKey[] = "claudePushEnabled";
constexpr char SkillsExtensionKey[] = "skillsExtension";
constexpr char WindowControlKey[] = "ideWindowControl";

// Zero is outside the range, which lets EffectivePort use 0 for a switch that holds no port.
bool IsPort(int64_t AValue)
{
    return AValue >= 1 && AValue <= 65535;
}

// Keeps the first boolean for each name and drops the rest: {"A": 1, "A": true, "A": false}
// becomes {"A": true}.
TJson OnlyBooleans(const TJson& ASwitches)
{
    auto kept = TJson::Object();
    for (const auto& [name, value] : ASwitches.Members())
        if (value.IsBool() && !kept.Has(name))
            kept.Add(name, value);
    return kept;
}

// Also defines the type of each setting, as WrongTypes and Normalised compare kinds with these
// values. A new setting needs an entry here, or a file without it is not completed.
TJson Defaults()
{
    return TJson::Object({{PortKey, DefaultPort},
                          {EndpointKey, DefaultEndpoint},
                          {AutoStartKey, true},
                          {ClaudePushKey, false},
                          {SkillsExtensionKey, true},
                          {WindowControlKey, TJson::Object()}});
}

/// A problem for each setting that the file holds as a value of another type, whose default then applies.
TStringArray WrongTypes(const TJson& ADocument)
{
    TStringArray problems;
    const auto defaults = Defaults();
    // A missing setting is no problem, as Normalised adds it. A port stored as the string "9000"
    // is one: its kind differs from the number 8080, which then applies.
    for (const auto& [key, fallback] : defaults.Members())
        if (const auto* stored = ADocument.Find(key); stored && stored->Kind() != fallback.Kind())
            problems.push_back(Format(WrongType.English, key, stored->ToString(), fallback.ToString()));
    // If the member is not an object at all, the loop above has reported it. Here its entries are
    // checked one by one; OnlyBooleans later drops the ones reported, hence "false" as the value
    // that applies.
    if (const auto* switches = ADocument.Find(WindowControlKey); switches && switches->IsObject())
        for (const auto& [name, value] : switches->Members())
            if (!value.IsBool())
                problems.push_back(
                    Format(WrongType.English, std::string(WindowControlKey) + "." + name, value.ToString(), "false"));
    return problems;
}

/// The document with exactly one member of the right type for each setting. Unknown members stay.
TJson Normalised(TJson ADocument)
{
    const auto defaults = Defaults();
    for (const auto& [key, fallback] : defaults.Members()) {
        const TJson& stored = ADocument[key];
        // A copy, since the stored value belongs to the document that Replace is about to change.
        TJson value = stored.Kind() != fallback.Kind() ? fallback : stored.IsObject() ? OnlyBooleans(stored) : stored;
        // The count catches what the comparison cannot: a setting that appears twice with a usable
        // value equals its replacement, yet has to be reduced to one member.
        if (value != stored || std::ranges::count(ADocument.Members(), key, &TJsonMember::Name) != 1)
            ADocument.Replace(key, std::move(value));
    }
    return ADocument;
}

} // namespace

std::string ConfigDir()
{
    return SuiteSettingsFolder();
}

std::string ShownProblem(std::string_view AProblem)
{
    return Loc::TextOf(Problems, AProblem);
}

TConfig::TConfig(std::string AFilePath, const TStringArray& ACommandLine) : FFilePath(std::move(AFilePath))
{
    Load();
    // Writes the file when normalising changed something, for example when it did not exist and
    // the document was empty. After a failed read or a wrong type the repaired document stays in
    // memory only.
    if (const auto stored = std::exchange(FCfgJson, Normalised(FCfgJson)); stored != FCfgJson && !FKeepFileAsRead) {
        try {
            SaveConfig(FCfgJson);
        } catch (const Exception& error) {
            FProblems.push_back(Format(NotWritten.English, error.what()));
        }
    }
    // Needs the normalised document, where the port is surely a number and the endpoint a string.
    CheckStoredValues();
    ReadCommandLine(ACommandLine);
}

void TConfig::Load()
{
    if (!PathExists(FFilePath))
        return;
    // Stands for text that does not parse and for JSON of another kind, such as an array; a failed
    // read replaces it below.
    std::string problem(NotAnObject.English);
    try {
        if (auto document = TJson::TryParse(ReadAllText(FFilePath)); document && document->IsObject()) {
            FCfgJson = std::move(*document);
            // A value of the wrong type may be one typo away from the user's setting: it is not replaced on disk
            // before a person saves the settings, and then a copy is kept.
            const auto wrongTypes = WrongTypes(FCfgJson);
            FProblems.insert(FProblems.end(), wrongTypes.begin(), wrongTypes.end());
            FKeepFileAsRead = !wrongTypes.empty();
            return;
        }
    } catch (const Exception& error) {
        problem = Format(NotRead.English, error.what());
    }
    // Reached when no usable document was read. The constructor then fills in the defaults, and
    // the flag keeps it from writing them over the file.
    FKeepFileAsRead = true;
    FProblems.push_back(problem);
}

// Reports values of the right type but out of range, and leaves them in the document. A port of
// 70000 stays stored, while Port falls back to 8080 on each read.
void TConfig::CheckStoredValues()
{
    if (const auto port = Stored(PortKey); !IsPort(port.AsInt64()))
        FProblems.push_back(Format(BadPort.English, port.Text()));
    if (const auto endpoint = Stored(EndpointKey).AsString(); !endpoint.starts_with('/'))
        FProblems.push_back(Format(BadEndpoint.English, endpoint));
}

void TConfig::ReadCommandLine(const TStringArray& AArguments)
{
    // If the switch is given more than once, the last one wins.
    for (const auto& argument : AArguments)
        if (StartsWithText(argument, PortSwitch))
            FCmdLinePortText = argument.substr(PortSwitch.size());
    // Port never returns 0, so 0 here means that a switch was given and its text is no port.
    if (EffectivePort() == 0)
        FProblems.push_back(Format(BadSwitch.English, PortSwitch, CmdLinePortText()));
}

TJson TConfig::Stored(std::string_view AKey) const
{
    // The value is returned as a copy made under the lock, so callers hold nothing that a setter
    // in another thread could replace.
    const std::lock_guard lock(FLock);
    return FCfgJson[AKey];
}

void TConfig::Store(std::string_view AKey, TJson AValue)
{
    const std::lock_guard lock(FLock);
    // Saving can throw, so the change is made on a copy and taken over after the file is written.
    // The lock is held throughout, or two setters at once could each save a document that lacks
    // the other's change.
    auto changed = FCfgJson;
    SaveConfig(changed.Replace(AKey, std::move(AValue)));
    FCfgJson = std::move(changed);
}

void TConfig::SaveConfig(const TJson& ADocument)
{
    ForceDirectories(ExtractFileDir(FFilePath));
    // What we could not read may be one typo away from the user's settings. Without a copy there is no save.
    if (FKeepFileAsRead && PathExists(FFilePath))
        CopyFile(FFilePath, FFilePath + FormatDateTime(".yyyymmdd-hhnnss-zzz'.bak'", Now()));
    // The copy, if one was needed, exists by now, so later saves do not make another.
    FKeepFileAsRead = false;
    ReplaceFileBytes(FFilePath, ADocument.Format() + CrLf);
}

bool TConfig::IsConfigFile(std::string_view APath) const
{
    return MayNameFile(APath, FFilePath);
}

int TConfig::Port() const
{
    const int stored = Stored(PortKey).AsInt();
    return IsPort(stored) ? stored : DefaultPort;
}

void TConfig::SetPort(int AValue)
{
    Store(PortKey, AValue);
}

std::string TConfig::Endpoint() const
{
    const auto stored = Stored(EndpointKey).AsString();
    return stored.starts_with('/') ? stored : DefaultEndpoint;
}

void TConfig::SetEndpoint(const std::string& AValue)
{
    Store(EndpointKey, AValue);
}

bool TConfig::AutoStart() const
{
    return Stored(AutoStartKey).AsBool();
}

void TConfig::SetAutoStart(bool AValue)
{
    Store(AutoStartKey, AValue);
}

bool TConfig::ClaudePushEnabled() const
{
    return Stored(ClaudePushKey).AsBool();
}

void TConfig::SetClaudePushEnabled(bool AValue)
{
    Store(ClaudePushKey, AValue);
}

bool TConfig::SkillsExtension() const
{
    return Stored(SkillsExtensionKey).AsBool();
}

void TConfig::SetSkillsExtension(bool AValue)
{
    Store(SkillsExtensionKey, AValue);
}

bool TConfig::IdeControlEnabled(std::string_view AClassName) const
{
    return Stored(WindowControlKey)[AClassName].AsBool();
}

void TConfig::SetIdeControlEnabled(std::string_view AClassName, bool AValue)
{
    // Reading the switches and storing them must be one step, or a change to another class in
    // between would be lost. Stored and Store lock again in the same thread, which is why the
    // mutex is recursive.
    const std::lock_guard lock(FLock);
    Store(WindowControlKey, Stored(WindowControlKey).Replace(AClassName, AValue));
}

int TConfig::EffectivePort() const
{
    if (!FCmdLinePortText)
        return Port();
    // A bad switch does not fall back to the file: " 9000 " gives 9000, while "abc" and "70000"
    // both give 0.
    const int port = StrToIntDef(TrimView(*FCmdLinePortText), 0);
    return IsPort(port) ? port : 0;
}

std::string TConfig::PortSource() const
{
    // Names the switch even when its text is no port, in line with EffectivePort, which does not
    // consult the file then either.
    if (HasCmdLinePort())
        return "cmdline";
    return IsPort(Stored(PortKey).AsInt()) ? "config" : "default";
}

TConfig& Config()
{
    // One for each folder, since a test program gives each test a user folder of its own. Each lives as long as the
    // module, as the server and the guards hold on to it.
    static std::mutex lock;
    // The map holds pointers, so a reference handed out earlier stays valid when another folder is
    // added.
    static std::map<std::string, std::unique_ptr<TConfig>> configs;
    const auto path = CombinePath(ConfigDir(), "mcp-config.json");
    // Held while the object is built, so two first calls cannot both read and write the same file.
    const std::lock_guard guard(lock);
    auto& config = configs[path];
    // If the constructor throws, the entry stays null and the next call tries again.
    if (!config)
        config = std::make_unique<TConfig>(path, ProgramArguments());
    return *config;
}

} // namespace Kelm::Mcp
