#include "platform/os/OsErrorTexts.h"

#include "platform/os/OsError.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace Kelm {
namespace {

struct TReason
{
    int ErrorNumber;
    std::string_view German;
};

/// The values that file work, processes and the keyring meet.
constexpr TReason Reasons[] = {
    {EPERM, "Die Operation ist nicht erlaubt"},
    {ENOENT, "Datei oder Verzeichnis nicht gefunden"},
    {EIO, "Ein-/Ausgabefehler"},
    {E2BIG, "Die Argumentliste ist zu lang"},
    {ENOEXEC, "Falsches Format der Programmdatei"},
    {EBADF, "Ungültiger Dateideskriptor"},
    {ENOMEM, "Nicht genügend Hauptspeicher verfügbar"},
    {EACCES, "Zugriff verweigert"},
    {EBUSY, "Gerät oder Ressource belegt"},
    {EEXIST, "Die Datei existiert bereits"},
    {EXDEV, "Ungültige Verknüpfung über Gerätegrenzen hinweg"},
    {ENOTDIR, "Ist kein Verzeichnis"},
    {EISDIR, "Ist ein Verzeichnis"},
    {EINVAL, "Ungültiges Argument"},
    {EMFILE, "Zu viele offene Dateien"},
    {ETXTBSY, "Programmdatei ist in Gebrauch"},
    {EFBIG, "Die Datei ist zu groß"},
    {ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
    {EROFS, "Das Dateisystem ist nur lesbar"},
    {EPIPE, "Die Gegenseite hat die Verbindung geschlossen"},
    {ENAMETOOLONG, "Der Dateiname ist zu lang"},
    {ENOTEMPTY, "Das Verzeichnis ist nicht leer"},
    {ELOOP, "Zu viele Ebenen von symbolischen Verknüpfungen"},
    {EDQUOT, "Das Speicherplatzkontingent ist überschritten"},
};

/// What the layer's functions name as their action, and the German sentence around the quoted path.
struct TAction
{
    std::string_view English;
    std::string_view German;
};

constexpr TAction Actions[] = {
    {"create file", "Die Datei \"{}\" lässt sich nicht anlegen."},
    {"create folder", "Der Ordner \"{}\" lässt sich nicht anlegen."},
    {"open file", "Die Datei \"{}\" lässt sich nicht öffnen."},
    {"open folder", "Der Ordner \"{}\" lässt sich nicht öffnen."},
    {"read file", "Die Datei \"{}\" lässt sich nicht lesen."},
    {"read", "\"{}\" lässt sich nicht lesen."},
    {"write file", "Die Datei \"{}\" lässt sich nicht schreiben."},
    {"replace file", "Die Datei \"{}\" lässt sich nicht ersetzen."},
    {"replace folder", "Der Ordner \"{}\" lässt sich nicht ersetzen."},
    {"copy folder", "Der Ordner \"{}\" lässt sich nicht kopieren."},
    {"delete", "\"{}\" lässt sich nicht löschen."},
    {"flush file", "Die Datei \"{}\" lässt sich nicht auf den Datenträger schreiben."},
    {"flush folder", "Der Ordner \"{}\" lässt sich nicht auf den Datenträger schreiben."},
    {"list folder", "Der Ordner \"{}\" lässt sich nicht auflisten."},
    {"close folder to others", "Der Ordner \"{}\" lässt sich nicht für andere sperren."},
    {"change the attributes of", "Die Attribute von \"{}\" lassen sich nicht ändern."},
    {"map file", "Die Datei \"{}\" lässt sich nicht in den Speicher abbilden."},
    {"lock", "\"{}\" lässt sich nicht sperren."},
    {"store", "\"{}\" lässt sich nicht speichern."},
    {"start a program in", "In \"{}\" lässt sich kein Programm starten."},
    {"start", "\"{}\" lässt sich nicht starten."},
    {"hand over", "\"{}\" lässt sich nicht übergeben."},
    {"load", "\"{}\" lässt sich nicht laden."},
};

/// A move names its source inside the action: `move "<source>" to`.
struct TMove
{
    std::string_view EnglishTail;
    std::string_view German;
};

constexpr TMove Moves[] = {
    {"\" back to", "\"{}\" lässt sich nicht nach \"{}\" zurückverschieben."},
    {"\" to", "\"{}\" lässt sich nicht nach \"{}\" verschieben."},
};

constexpr std::string_view MovePrefix = "move \"";

std::optional<std::string> GermanSentence(std::string_view AAction, std::string_view APath)
{
    if (const auto* action = std::ranges::find(Actions, AAction, &TAction::English); action != std::end(Actions))
        return fmt::format(fmt::runtime(action->German), APath);
    if (!AAction.starts_with(MovePrefix))
        return std::nullopt;
    for (const auto& move : Moves)
        if (AAction.ends_with(move.EnglishTail)) {
            const auto source =
                AAction.substr(MovePrefix.size(), AAction.size() - MovePrefix.size() - move.EnglishTail.size());
            return fmt::format(fmt::runtime(move.German), source, APath);
        }
    return std::nullopt;
}

/// The German of a reason as std::generic_category or SysErrorMessage words it.
std::optional<std::string> GermanOfReason(std::string_view AEnglish)
{
    // Windows read every line of a log through here, so the system is asked for its words once.
    static const auto english = [] {
        std::vector<std::string> texts;
        for (const auto& reason : Reasons)
            texts.push_back(std::generic_category().message(reason.ErrorNumber));
        return texts;
    }();
    if (const auto found = std::ranges::find(english, AEnglish); found != english.end())
        return std::string(Reasons[found - english.begin()].German);
    return GermanCodeText(AEnglish);
}

/// `Cannot <action> "<path>". <reason>`, read back into its action, path and reason.
struct TFailure
{
    std::string_view Action;
    std::string_view Path;
    std::string_view Reason;
};

std::optional<TFailure> ReadFailure(std::string_view AText)
{
    constexpr std::string_view Head = "Cannot ";
    constexpr std::string_view PathEnd = "\". ";
    const auto pathEnd = AText.rfind(PathEnd);
    if (!AText.starts_with(Head) || pathEnd == std::string_view::npos)
        return std::nullopt;
    const auto sentence = AText.substr(Head.size(), pathEnd - Head.size());
    // The path is the last quoted text of the sentence; a move quotes its source before it.
    const auto pathStart = sentence.rfind(" \"");
    if (pathStart == std::string_view::npos)
        return std::nullopt;
    return TFailure{sentence.substr(0, pathStart), sentence.substr(pathStart + 2),
                    AText.substr(pathEnd + PathEnd.size())};
}

std::optional<std::string> GermanOfWholeText(std::string_view AEnglish);

/// A value inside one of the layer's sentences: a reason in German, a path as it is.
std::string GermanOfValue(std::string_view AValue)
{
    return GermanOfWholeText(AValue).value_or(std::string(AValue));
}

std::string GermanSentence(const TOsWording& AWording, const std::vector<std::string>& AValues)
{
    std::vector<std::string> german;
    for (const auto& value : AValues)
        german.push_back(GermanOfValue(value));
    const std::vector<TFormatArg> arguments(german.begin(), german.end());
    return FormatList(AWording.German, arguments);
}

std::optional<std::string> GermanOfWording(std::string_view AEnglish)
{
    for (const auto& wording : OsWordings::All)
        if (const auto values = ReadFormatted(wording.English, AEnglish))
            return GermanSentence(wording, *values);
    return std::nullopt;
}

std::optional<std::string> GermanOfWholeText(std::string_view AEnglish)
{
    if (auto reason = GermanOfReason(AEnglish))
        return reason;
    if (auto sentence = GermanOfWording(AEnglish))
        return sentence;
    const auto failure = ReadFailure(AEnglish);
    auto sentence = failure ? GermanSentence(failure->Action, failure->Path) : std::nullopt;
    if (!sentence)
        return std::nullopt;
    return *sentence + " " + GermanOfReason(failure->Reason).value_or(std::string(failure->Reason));
}

} // namespace

TOsText OsText(const TOsWording& AWording, std::initializer_list<std::string_view> AValues)
{
    const std::vector<TFormatArg> english(AValues.begin(), AValues.end());
    return {FormatList(AWording.English, english), GermanSentence(AWording, {AValues.begin(), AValues.end()})};
}

std::string GermanReason(int AErrorNumber)
{
    const auto* reason = std::ranges::find(Reasons, AErrorNumber, &TReason::ErrorNumber);
    return reason != std::end(Reasons) ? std::string(reason->German) : std::generic_category().message(AErrorNumber);
}

std::string GermanFailureText(std::string_view AAction, std::string_view APath, int AErrorNumber)
{
    const auto path = ToSlashes(APath);
    auto sentence = GermanSentence(AAction, path);
    if (!sentence)
        sentence = fmt::format("Cannot {} \"{}\".", AAction, path);
    return *sentence + " " + GermanReason(AErrorNumber);
}

std::string GermanOsText(std::string_view AEnglish)
{
    if (auto whole = GermanOfWholeText(AEnglish))
        return std::move(*whole);
    // A caller may put what it was doing before the layer's text: "SetStatus: Cannot replace file ...".
    for (auto colon = AEnglish.find(": "); colon != std::string_view::npos; colon = AEnglish.find(": ", colon + 1))
        if (auto tail = GermanOfWholeText(AEnglish.substr(colon + 2)))
            return std::string(AEnglish.substr(0, colon + 2)) + *tail;
    return std::string(AEnglish);
}

} // namespace Kelm
