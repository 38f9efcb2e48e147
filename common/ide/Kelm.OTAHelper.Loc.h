// User-visible texts: a dotted key and the English default in the code, the German text in the module's resource
// "DE.<key>". Each module has its own language flag and reads only its own resources. Any thread.
#pragma once

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace Kelm::Loc {

void SetGerman(bool AValue);
bool IsGerman();
/// German texts write "0,5" and "1.234".
const TNumberFormat& Numbers();
/// A date as the windows' language writes it: "29.01.2027" in German, "2027-01-29" in English.
std::string ShortDate(const TDateTime& ADate);

/// In both languages the two characters "\n" become CR LF. A German text whose placeholders differ from those of the
/// default gives way to the default, as it would not fit the arguments that the default was written for; with an
/// empty default the German text is taken as it is.
std::string Text(std::string_view AKey, std::string_view ADefault);
/// The text in the language asked for, whichever the module speaks: for a test that knows what a window shows.
std::string TextIn(bool AGerman, std::string_view AKey, std::string_view ADefault);

/// APattern with each "{N:one|other}" made "one" when the argument of index N (counted from 0, as "%N:s" counts) is
/// 1, else "other", also for a number that comes as text: a text about several counts, or one read back from English,
/// names in this way which value each word follows, "%s {0:Datei|Dateien} in %s {1:Ordner|Ordnern}". A brace that
/// does not begin such a choice stays as it is.
std::string WithCountedForms(std::string_view APattern, std::span<const TFormatArg> AArguments);

/// A German text must keep the placeholders of the default; its words may follow the counts among the arguments (see
/// WithCountedForms). The default is checked against the arguments when it is compiled (see Format.h), and a German
/// text that does not keep its placeholders is not used (see Text).
template <typename... TArguments>
std::string Format(std::string_view AKey, TPatternFor<TArguments...> ADefault, const TArguments&... AArguments)
{
    const std::initializer_list<TFormatArg> arguments{TFormatArg(AArguments)...};
    const std::span<const TFormatArg> values(arguments.begin(), arguments.size());
    return Kelm::FormatList(WithCountedForms(Text(AKey, ADefault.Text()), values), values, Numbers());
}

/// A text that a window shows, and the same text in English for what agents and peers read: a log file, the
/// status that a tool reports.
struct TBilingual
{
    std::string Shown;
    std::string English;

    bool operator==(const TBilingual&) const = default;
};

/// A text that is the same in both languages: a path, or a message from elsewhere.
inline TBilingual Untranslated(std::string_view AText)
{
    return {std::string(AText), std::string(AText)};
}

/// A text from elsewhere, such as a path, after a translated one.
inline TBilingual operator+(TBilingual AText, std::string_view ATail)
{
    AText.Shown += ATail;
    AText.English += ATail;
    return AText;
}

/// Two texts one after the other, each language with its own.
inline TBilingual operator+(TBilingual AFirst, const TBilingual& ASecond)
{
    AFirst.Shown += ASecond.Shown;
    AFirst.English += ASecond.English;
    return AFirst;
}

/// A text from elsewhere, such as a name, before a translated one.
inline TBilingual operator+(std::string_view AHead, const TBilingual& AText)
{
    return {std::string(AHead) + AText.Shown, std::string(AHead) + AText.English};
}

/// One form of each text of a list.
inline std::vector<std::string> FormOf(const std::vector<TBilingual>& ATexts, std::string TBilingual::*AForm)
{
    std::vector<std::string> texts;
    for (const auto& text : ATexts)
        texts.push_back(text.*AForm);
    return texts;
}

/// The texts of a list as the windows show them.
inline std::vector<std::string> ShownOf(const std::vector<TBilingual>& ATexts)
{
    return FormOf(ATexts, &TBilingual::Shown);
}

/// The texts of a list in English, as agents are answered.
inline std::vector<std::string> EnglishOf(const std::vector<TBilingual>& ATexts)
{
    return FormOf(ATexts, &TBilingual::English);
}

/// The default text as English windows show it, for a text that must stay English in a German IDE.
std::string English(std::string_view ADefault);

namespace Detail {

template <typename T>
const T& Shown(const T& AArgument)
{
    return AArgument;
}
inline const std::string& Shown(const TBilingual& AArgument)
{
    return AArgument.Shown;
}
template <typename T>
const T& InEnglish(const T& AArgument)
{
    return AArgument;
}
inline const std::string& InEnglish(const TBilingual& AArgument)
{
    return AArgument.English;
}

} // namespace Detail

/// An argument that is itself a `TBilingual` goes into each language's text in that language.
template <typename... TArguments>
TBilingual FormatBoth(std::string_view AKey, TPatternFor<TArguments...> ADefault, const TArguments&... AArguments)
{
    // The default fits the arguments, as its type says; the texts passed on are theirs in each language.
    const auto pattern = RuntimePattern(ADefault.Text());
    return {Loc::Format(AKey, pattern, Detail::Shown(AArguments)...),
            Kelm::FormatIn(EnglishNumbers, RuntimePattern(English(ADefault.Text())), Detail::InEnglish(AArguments)...)};
}

/// How a text that stays English, as a log file keeps it, was worded: the key of its translation and its pattern.
struct TWording
{
    std::string_view Key;
    std::string_view English;
};

namespace Detail {

template <typename T>
constexpr std::size_t WordingCount = std::extent_v<T>;
template <std::size_t N>
constexpr std::size_t WordingCount<std::array<TWording, N>> = N;

} // namespace Detail

/// Tables of wordings one after the other, as one table, where a module's table takes in another's.
template <typename... TTables>
constexpr auto Joined(const TTables&... ATables)
{
    std::array<TWording, (Detail::WordingCount<TTables> + ...)> all{};
    auto next = all.begin();
    ((next = std::ranges::copy(ATables, next).out), ...);
    return all;
}

/// AText in the windows' language when it follows one of the wordings (see ReadFormatted) or is a text of the
/// platform's errors, else as it is. The first wording that fits is taken, and the values it reads are looked up the
/// same way.
std::string TextOf(std::span<const TWording> AWordings, std::string_view AText);
/// An English text, such as another module's message, read back as TextOf reads it, beside the English as it came.
TBilingual ReadBack(std::span<const TWording> AWordings, std::string_view AEnglish);

/// A text about ACount things, which both languages write in the singular for exactly one: then the key
/// "<AKey>.One" and AOne, else AKey and AOther. ACount is usually among the arguments too.
template <typename... TArguments>
std::string FormatCount(std::string_view AKey, int ACount, TPatternFor<TArguments...> AOne,
                        TPatternFor<TArguments...> AOther, const TArguments&... AArguments)
{
    if (ACount == 1)
        return Loc::Format(std::string(AKey) + ".One", AOne, AArguments...);
    return Loc::Format(AKey, AOther, AArguments...);
}

} // namespace Kelm::Loc
