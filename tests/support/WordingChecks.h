// The check that a table of wordings is whole in German: a family that reads texts back for the Kelm tab, or a log
// that shows another module's lines, has a German text for each wording, with the same values, and finds a text made
// from one wording again by that wording rather than by a wider one of the table that would also fit it.
//
//     ExpectEachWordingReadsBackInGerman(DesignerErrors::Own, DesignerErrorText);
//
// Main thread: it switches the language of the texts for its duration.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Kelm::Testing {

/// How a test's reading gives the German line of an English text.
using TGermanReading = std::function<std::string(std::string_view)>;

/// Values that tell a text's placeholders apart and take the counted forms of more than one.
extern const std::span<const TFormatArg> NumberedValues;

/// Fails the running test for each wording of AWordings without a German text, or whose English text filled with
/// AValues AReading does not turn into the German text filled with the same values.
void ExpectEachWordingReadsBackInGerman(std::span<const Loc::TWording> AWordings, const TGermanReading& AReading,
                                        std::span<const TFormatArg> AValues = NumberedValues);

/// The same for a family whose reading gives the English beside the German.
void ExpectEachWordingReadsBackInGerman(std::span<const Loc::TWording> AWordings,
                                        Loc::TBilingual (*AReading)(std::string_view),
                                        std::span<const TFormatArg> AValues = NumberedValues);

} // namespace Kelm::Testing
