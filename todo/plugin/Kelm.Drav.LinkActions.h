// Going from a link to its place in the IDE, and from the place the developer is looking at to the makings of a link.
// Main thread only.
#pragma once

#include "todo/model/Kelm.Drav.Links.h"

namespace Kelm::Drav {

enum TDravIdeSpotKind { iskNone, iskEditor, iskForm, iskComponent };

struct TDravIdeSpot
{
    TDravIdeSpotKind Kind = iskNone;
    std::string FileName{};
    int Line = 0;       ///< In an editor.
    std::string Word{}; ///< Under the editor's cursor.
    std::string FormClass{};
    std::string FormKind{};      ///< "form", "frame" or "datamodule".
    std::string ComponentName{}; ///< The one selected component.
};

struct TDravOpenResult
{
    bool Succeeded = true; ///< Also when the target could only be put on the clipboard.
    std::string Message{}; ///< For the user; empty when there is nothing to say.
};

class TDravLinkActions
{
public:
    explicit TDravLinkActions(std::string_view AProjectDir) : FCodec(AProjectDir) {}

    TDravOpenResult Open(const TDravLink& ALink) const;
    /// Shows Open's message, if there is one, in a message box.
    bool OpenAndReport(const TDravLink& ALink) const;

    static TDravIdeSpot CaptureFromIde();

private:
    TDravOpenResult OpenInIde(const TDravLink& ALink, std::string_view AType) const;

    TDravLinkCodec FCodec;
};

/// The identifier, with its qualifiers, at or just before a column that counts UTF-16 units from 1.
std::string WordAtColumn(std::string_view ALine, int AColumn);

} // namespace Kelm::Drav
