// The typed problem reports of the build profiles. Each kind has an English text with "%s" places; a translator turns
// it into the user's language, keyed "Finding." plus the kind's name without "fk". Main thread, like all of the model.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Exceptions.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Anvilor {

using TStringList = std::vector<std::string>;

enum class TFindingKind {
    fkPatternPartCount,
    fkPatternPartInvalid,
    fkUnknownVariable,
    fkVariableNameInvalid,
    fkVariableNameFixed,
    fkVariableValueRange,
    fkVariableResetInvalid,
    fkVariableResetsItself,
    fkVariableResetUnknown,
    fkVariableOverflow,
    fkVerInfoUnknownPlaceholder,
    fkVerInfoKeyMissing,
    fkVerInfoKeyChars,
    fkVerInfoFileVersion,
    fkVerInfoValueChars,
    fkVerInfoPlaceholderUnresolved,
    fkVerInfoResolvedSemicolon,
    fkProfileNameMissing,
    fkGroupProfileNameMissing,
    fkProfileNameTaken,
    fkGroupProfileNameTaken,
    fkProfileMissing,
    fkGroupProfileMissing,
    fkXmlNotNumber,
    fkXmlNotBoolean,
    fkXmlPartTooLarge,
    fkXmlUnknownCount,
    fkXmlPatternIgnored,
    fkXmlSchemeUnknownElement,
    fkXmlSecondVariable,
    fkXmlVariableIgnored,
    fkXmlNewerSchema,
    fkXmlVerInfoUnknownElement,
    fkXmlVerInfoNoValue,
    fkXmlVerInfoSecondKey,
    fkXmlVerInfoEntryIgnored,
    fkXmlProfileSkipped,
    fkXmlProfileUnknownElement,
    fkXmlProfileCellIncomplete,
    fkXmlSecondElement,
    fkXmlUnknownElement,
    fkXmlLegacyIgnored,
    fkXmlGroupProfileSkipped,
    fkXmlGroupProfileUnknownElement,
    fkXmlGroupItemIncomplete,
    fkXmlFormerFull,
    fkXmlUnknownOverride,
    fkXmlFormerCountBuild,
    fkXmlSectionNewer
};

inline constexpr int FindingKindCount = static_cast<int>(TFindingKind::fkXmlSectionNewer) + 1;

/// Takes the localisation key and the English text, and answers the text to show.
using TFindingTranslator = std::function<std::string(std::string_view AKey, std::string_view AEnglish)>;

struct TFinding
{
    TFindingKind Kind = TFindingKind::fkPatternPartCount;
    TStringList Args;
    bool HasDetail = false;
    TFindingKind DetailKind = TFindingKind::fkPatternPartCount;
    TStringList DetailArgs;

    static TFinding New(TFindingKind AKind, TStringList AArgs = {});
    /// The detail's own detail is not kept.
    TFinding WithDetail(const TFinding& ADetail) const;

    /// "PatternPartCount" for fkPatternPartCount.
    std::string Key() const;
    std::string Text() const;
    /// The detail, translated too, fills the last "%s".
    std::string Translated(const TFindingTranslator& ATranslator) const;

    bool operator==(const TFinding&) const = default;
};

/// As the windows show it, and in English.
inline Loc::TBilingual BilingualText(const TFinding& AFinding)
{
    return {AFinding.Translated(Loc::Text), AFinding.Text()};
}

std::string FindingKindName(TFindingKind AKind);
std::string FindingEnglishText(TFindingKind AKind);

class EAnvilorError : public Exception
{
public:
    using Exception::Exception;
    /// The message in the windows' language, with the English that agents are answered.
    explicit EAnvilorError(const Loc::TBilingual& AText) : Exception(AText.Shown), FEnglish(AText.English) {}
    static EAnvilorError CreateFinding(const TFinding& AFinding);

    bool HasFinding() const { return FHasFinding; }
    const TFinding& Finding() const { return FFinding; }
    std::string Translated(const TFindingTranslator& ATranslator) const;
    /// The finding's English text, the English given with the message, or else the message as it is.
    std::string English() const;
    /// As the windows show it, and in English.
    Loc::TBilingual Bilingual() const { return {Translated(Loc::Text), English()}; }

private:
    TFinding FFinding;
    std::string FEnglish;
    bool FHasFinding = false;
};

using TFindings = std::vector<TFinding>;

/// Leaves out a finding whose English text the list already holds.
void AddFinding(TFindings& AFindings, const TFinding& AFinding);
TStringList FindingTexts(const TFindings& AFindings, const TFindingTranslator& ATranslator);

} // namespace Kelm::Anvilor
