/*
 * Joins three edits, their problem labels and the shared contact check into one unit that a form
 * can place. Each edit reports to Changed, which has ShowProblems check all three texts and
 * rewrite every label before the owner's OnChange runs. FieldTexts supplies the wording for the
 * labels and for the two free functions. The controls are made on the owner and held here by
 * reference, so they must outlive any use of this object.
 */
#include "sbom/plugin/ui/SecurityContactFields.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ui/LabeledControl.h"
#include "sbom/plugin/SBOM.ConfigWordings.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

#include <algorithm>

namespace Kelm::Sbom {
namespace {

/// What a field that fails shows beside it, and the sentence that names its problem, as the settings contract
/// answers it too.
struct TFieldTexts
{
    TSecurityContactProblem Kind;
    const char* HintKey;
    const char* Hint;
    Loc::TWording Problem;
};

// A kind needs its own row here: one without a row yields empty texts, so its label would stay
// blank although ShowProblems still reports it.
constexpr TFieldTexts FieldTexts[] = {
    {scpEmail, "Security.HintEmail", "Expected form: name@domain", ConfigErrors::SecurityEmail},
    {scpUrl, "Security.HintUrl", "Must start with https:// or http://", ConfigErrors::SecurityUrl},
    {scpSecurityTxt, "Security.HintTxt", "Must start with https:// (RFC 9116)", ConfigErrors::SecurityTxt}};

const TFieldTexts* FieldTextsOf(int AKind)
{
    const auto* texts = std::ranges::find(FieldTexts, AKind, &TFieldTexts::Kind);
    return texts == std::end(FieldTexts) ? nullptr : texts;
}

void ShowFieldState(TLabel& ALabel, TSecurityContactProblem AKind, const TSecurityProblems& AProblems)
{
    SetProblemLabel(ALabel, AProblems.contains(AKind) ? SecurityFieldHint(AKind) : std::string());
}

TLabel& MakeProblemLabel(TComponent& AOwner, const std::string& AName)
{
    auto& label = AOwner.Make<TLabel>(AName);
    // Otherwise an ampersand in a hint would be taken as the mark of an access key instead of
    // being shown.
    label.SetShowAccelChar(false);
    return label;
}

} // namespace

std::string SecurityFieldHint(int AKind)
{
    const auto* texts = FieldTextsOf(AKind);
    return texts ? Loc::Text(texts->HintKey, texts->Hint) : std::string();
}

std::string SecurityFieldProblem(int AKind)
{
    const auto* texts = FieldTextsOf(AKind);
    return texts ? Loc::Text(texts->Problem.Key, texts->Problem.English) : std::string();
}

TSecurityContactFields::TSecurityContactFields(TComponent& AOwner, const TSecurityContactCaptions& ACaptions)
    : Email(Labeled<TEdit>(AOwner, {"lblSecurityEmail", ACaptions.Email}, "edtSecurityEmail")),
      EmailProblem(MakeProblemLabel(AOwner, "lblSecurityEmailProblem")),
      Url(Labeled<TEdit>(AOwner, {"lblSecurityUrl", ACaptions.Url}, "edtSecurityUrl")),
      UrlProblem(MakeProblemLabel(AOwner, "lblSecurityUrlProblem")),
      SecurityTxt(Labeled<TEdit>(AOwner, {"lblSecurityTxt", ACaptions.SecurityTxt}, "edtSecurityTxt")),
      SecurityTxtProblem(MakeProblemLabel(AOwner, "lblSecurityTxtProblem"))
{
    // The handlers capture this, so the object has to outlive the last change event of the edits.
    for (auto* edit : {&Email, &Url, &SecurityTxt})
        edit->OnChange = [this] { Changed(); };
}

TSecurityContact TSecurityContactFields::Contact() const
{
    return {.Email = Email.Text(), .Url = Url.Text(), .SecurityTxt = SecurityTxt.Text()};
}

void TSecurityContactFields::SetContact(const TSecurityContact& AContact)
{
    Email.SetText(AContact.Email);
    Url.SetText(AContact.Url);
    SecurityTxt.SetText(AContact.SecurityTxt);
    // Covers the case where no text differs from the one already shown, so that no change event
    // has marked the fields.
    ShowProblems();
}

TSecurityProblems TSecurityContactFields::ShowProblems() const
{
    const auto found = SecurityContactProblems(Contact());
    const TSecurityProblems problems(found.begin(), found.end());
    ShowFieldState(EmailProblem, scpEmail, problems);
    ShowFieldState(UrlProblem, scpUrl, problems);
    ShowFieldState(SecurityTxtProblem, scpSecurityTxt, problems);
    return problems;
}

void TSecurityContactFields::FocusFirstProblem(const TSecurityProblems& AProblems) const
{
    // The tests follow the order of the rows: with the web address and security.txt both failing,
    // the web address gets the focus. An empty set leaves the focus where it is.
    if (AProblems.contains(scpEmail))
        Email.SetFocus();
    else if (AProblems.contains(scpUrl))
        Url.SetFocus();
    else if (AProblems.contains(scpSecurityTxt))
        SecurityTxt.SetFocus();
}

TLayoutItem TSecurityContactFields::ProblemsBeside() const
{
    return Grid(3, {CaptionOf(Email), Grow(Email), EmailProblem, CaptionOf(Url), Url, UrlProblem,
                    CaptionOf(SecurityTxt), SecurityTxt, SecurityTxtProblem});
}

std::vector<TLayoutItem> TSecurityContactFields::ProblemsBelow() const
{
    // Space() fills the caption column of each problem row; without it the problem would land
    // under the caption and all later cells would shift by one.
    return {CaptionOf(Email),       Email,       Space(), EmailProblem,      CaptionOf(Url), Url, Space(), UrlProblem,
            CaptionOf(SecurityTxt), SecurityTxt, Space(), SecurityTxtProblem};
}

void TSecurityContactFields::Changed() const
{
    ShowProblems();
    // Calling an empty std::function throws, and an owner may leave OnChange unset.
    if (OnChange)
        OnChange();
}

} // namespace Kelm::Sbom
