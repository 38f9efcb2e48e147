/*
 * Turns failure codes and refusal values into the localised lines that users read. Each function
 * picks its line by comparing or switching on the value it is given, and keeps no state, so calls
 * need no order. Codes come in as plain text and pass through when the table lacks them, while
 * refusals and snapshot failures are enums whose "nothing wrong" value gives an empty result.
 * Callers can therefore test the result for emptiness instead of the enum.
 */
#include "smartsetup/engine/Kelm.SmartSetup.Reasons.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::SmartSetup {

std::string RequestErrorText(std::string_view ACode)
{
    struct TReason
    {
        std::string_view Code;
        std::string_view Key;
        std::string_view Text;
    };
    static constexpr TReason reasons[] = {
        {"request:no-handler", "Request.NoHandler", "no request handler"},
        {"request:no-answer", "Request.NoAnswer", "no answer"},
        {"request:malformed-answer", "Request.MalformedAnswer", "malformed answer"},
        {"parse:empty-answer", "Request.EmptyAnswer", "tms gave an empty answer"},
        {"parse:unexpected-format", "Request.UnexpectedFormat", "tms answered in an unexpected format"},
    };
    // The whole code must match: "parse:empty-answer" finds its row, but the same code with a
    // detail appended does not and is returned as it came.
    for (const auto& reason : reasons)
        if (reason.Code == ACode)
            return Loc::Text(reason.Key, reason.Text);
    return std::string(ACode);
}

Loc::TBilingual MetaRefusalText(TMetaTargetRefusal ARefusal, std::string_view ATarget)
{
    switch (ARefusal) {
    case TMetaTargetRefusal::trScheme:
        return Loc::FormatBoth("Meta.RefusedScheme",
                               "The documentation address \"%s\" does not start with http:// or https:// - it is not "
                               "opened.",
                               ATarget);
    case TMetaTargetRefusal::trOutsideProduct:
        return Loc::FormatBoth("Meta.RefusedOutside",
                               "The help file \"%s\" lies outside the product folder - it is not opened.", ATarget);
    case TMetaTargetRefusal::trExtension:
        return Loc::FormatBoth("Meta.RefusedExtension",
                               "The help file \"%s\" is not a .chm, .pdf, .htm or .html file - it is not opened.",
                               ATarget);
    case TMetaTargetRefusal::trInvalidPath:
        return Loc::FormatBoth("Meta.RefusedInvalid",
                               "The path of the help file \"%s\" cannot be resolved - it is not opened.", ATarget);
    // Left out of the texts on purpose of the contract: trNone leaves the switch and gets the
    // empty pair below.
    case TMetaTargetRefusal::trNone:
        break;
    }
    return {};
}

std::string SnapshotFailureText(const TSnapshotInfo& AInfo, std::string_view AFileName)
{
    switch (AInfo.Failure) {
    case TSnapshotFailure::sfFileNotFound:
        return Loc::Format("Snapshot.FileNotFound", "File not found: %s", AFileName);
    case TSnapshotFailure::sfNoProducts:
        return Loc::Text("Snapshot.NoProducts",
                         "The file has no \"products\" section - it is probably not a tms snapshot.");
    case TSnapshotFailure::sfProductsNotList:
        return Loc::Text("Snapshot.ProductsNotList", "\"products\" is not a list.");
    case TSnapshotFailure::sfNoEntries:
        return Loc::Text("Snapshot.NoEntries", "The file lists no products.");
    case TSnapshotFailure::sfException:
        // The one failure whose text was made elsewhere: it is returned unchanged, without
        // AFileName, which only the file-not-found line uses.
        return AInfo.ErrorText;
    case TSnapshotFailure::sfNone:
        break;
    }
    return {};
}

} // namespace Kelm::SmartSetup
