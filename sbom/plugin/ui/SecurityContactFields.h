// Where vulnerabilities of a product are reported, as three fields of a form: e-mail, web address and security.txt,
// each with its caption and a label that names its problem while the text is not valid. The owner gives the captions
// and hints, places the rows, and hears of each change through OnChange, after the marks are updated. Main thread only.
#pragma once

#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Layout.h"
#include "sbom/engine/project/SecurityContact.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Kelm::Sbom {

using TSecurityProblems = std::set<TSecurityContactProblem>;

/// The short text beside a field that fails, and the sentence that names its problem.
std::string SecurityFieldHint(int AKind);
std::string SecurityFieldProblem(int AKind);

struct TSecurityContactCaptions
{
    std::string Email;
    std::string Url;
    std::string SecurityTxt;
};

class TSecurityContactFields
{
public:
    /// Makes caption, edit and problem label of each field on AOwner, in this order, under the names
    /// "lblSecurityEmail", "edtSecurityEmail", "lblSecurityEmailProblem" and so on.
    TSecurityContactFields(TComponent& AOwner, const TSecurityContactCaptions& ACaptions);
    TSecurityContactFields(const TSecurityContactFields&) = delete;
    TSecurityContactFields& operator=(const TSecurityContactFields&) = delete;

    /// The texts as typed.
    TSecurityContact Contact() const;
    /// Fires OnChange for each field that changes, as any edit set from code does, and marks the fields.
    void SetContact(const TSecurityContact& AContact);

    /// Marks the fields and answers which of them fail.
    TSecurityProblems ShowProblems() const;
    void FocusFirstProblem(const TSecurityProblems& AProblems) const;

    /// One row a field: caption, edit and problem beside it; the edits take the spare width.
    TLayoutItem ProblemsBeside() const;
    /// The cells of a two-column grid: caption and edit, then the problem below the edit.
    std::vector<TLayoutItem> ProblemsBelow() const;

    std::function<void()> OnChange;

    TEdit& Email;
    TLabel& EmailProblem;
    TEdit& Url;
    TLabel& UrlProblem;
    TEdit& SecurityTxt;
    TLabel& SecurityTxtProblem;

private:
    void Changed() const;
};

} // namespace Kelm::Sbom
