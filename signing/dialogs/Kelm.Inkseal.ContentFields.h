// The description and the address of the signed content, as the project dialog and "Sign file..." ask for them:
// signtool puts both into the signature, and Windows shows them when the signed program asks for rights. The owner
// lays them out and localises them under its own class. Main thread only.
#pragma once

namespace Kelm {
class TComponent;
class TEdit;
class TLabel;
} // namespace Kelm

namespace Kelm::Inkseal {

struct TSignedContentFields
{
    explicit TSignedContentFields(TComponent& AOwner);

    TLabel& lblDescriptionCaption;
    TEdit& edtDescription;
    TLabel& lblUrlCaption;
    TEdit& edtUrl;
    TLabel& lblSignHint;

    /// For the owner's check of its fields: false, with a warning that names the reason, for a description or address
    /// that signing would refuse, as inkseal_set_config does.
    bool Acceptable() const;
};

} // namespace Kelm::Inkseal
