// The Markdown hints of the options page, heading and paragraphs.
#pragma once

namespace Kelm::Inkseal::OptionHints {

/// The product information of the signing server, also the target of the page's links.
inline constexpr const char* ProductUrl = "https://www.quarnel.example/kelm-inkseal-server";

// Adjacent literals are joined without a separator, so each piece has to end with the blank that
// parts it from the next word. A blank line inside the text starts a new paragraph.
inline constexpr const char* ProviderToken =
    "### Hardware token / HSM\n\nThe private key lies on a USB token or in an HSM; the certificate comes from the "
    "personal Windows certificate store. The usual way for EV certificates.\n\nThe token has to be plugged into "
    "**this** computer.";
// The provider and container named here are the two combos in the same group of the page, next to
// the file and its password.
inline constexpr const char* ProviderCertFile =
    "### Certificate file\n\nThe certificate is a file on this computer, typically a `.pfx` protected by its own "
    "password.\n\nIf the private key is not in the file but in a key container, name the crypto provider and the "
    "container as well.";
// The word "prepared" is also part of the caption of gbAzure and of the text for the signing
// library; all three have to change together.
inline constexpr const char* ProviderAzure =
    "### Azure Artifact Signing\n\nSigns through Microsoft's cloud signing service, formerly called Trusted Signing. "
    "There is no local key; you need the Azure signing library and the metadata file of your Azure account.\n\n"
    "Microsoft issues these certificates to organizations in the USA, Canada, the European Union, the United "
    "Kingdom, Australia, New Zealand, Japan, South Korea, Singapore, Switzerland, Norway and Israel, and to "
    "individual developers only in the USA and Canada.\n\nThe certificates are valid for three days. Without a "
    "timestamp the signature would become invalid with them, so this source only signs with a timestamp service.\n\n"
    "This source is implemented but has not yet been tested with a real account, hence the label **prepared** on "
    "its group.";
// This text stays reachable without the Buildhost, because the radio button is not hidden, only
// the group with the server settings. The address is spelled out twice, since a pointer such as
// ProductUrl cannot be joined to a literal; a new address has to be changed here as well.
inline constexpr const char* ProviderServer =
    "### Kelm Inkseal Server\n\nA product of **Quarnel Systems**: one server in your network holds the code signing "
    "certificate - for example on the EV token - and provides it **centrally** to several users and CI systems. "
    "Nobody needs the token at their own machine, and its PIN never leaves the server.\n\nNeeds the **Kelm Inkseal "
    "Buildhost** on this computer; it brings `Brassquill.dll`.\n\nMore: "
    "[https://www.quarnel.example/kelm-inkseal-server](https://www.quarnel.example/kelm-inkseal-server)";
// The promise that the setting is not lost rests on FillCertificates, which leaves the stored
// thumbprint alone when no entry matches, and on SettingsFromControls, which saves the thumbprint
// and not the combo text.
inline constexpr const char* Certificate =
    "### Certificate\n\nLists the certificates of the personal Windows store (**MY**) that are usable for code "
    "signing and have a private key.\n\nStored is only the SHA1 thumbprint of the selection; `signtool /sha1` finds "
    "the certificate again through it, and the thumbprint itself is never displayed.\n\nIf the token is not plugged "
    "in, its certificate is missing from the list - the stored thumbprint is kept anyway, so the setting is not lost.";
// Belongs to edtPin, whose value is kept apart from the password of a certificate file and is
// taken without trimming.
inline constexpr const char* Pin =
    "### Token password\n\nThe password of the token - SafeNet calls it token password, `signtool` calls it PIN. "
    "With it a build runs through without a prompt.\n\nBecause `signtool` does not take a password together with "
    "**/sha1**, the run then resolves provider, key container and the public part of the certificate itself and "
    "switches internally to the file form of the call.\n\nStored encrypted (DPAPI, bound to this user and this "
    "machine); in the log and in the progress dialog it appears masked.";
// The extensions listed here repeat the filter of the CertFile field; a type added there belongs
// in this text too. The requirement at the end takes effect once the page was changed, since an
// untouched page gets only the general check.
inline constexpr const char* CertFile =
    "### Certificate file\n\nThe certificate `signtool /f` signs with - the file dialog offers `.cer`, `.crt`, "
    "`.spc`, `.pfx` and `.p12`.\n\nWhere the matching private key lies is stated by crypto provider and key "
    "container below; a `.pfx` that is protected needs its file password instead.\n\nWithout this entry the "
    "settings do not validate as long as **Certificate file** is the selected source.";
// The reload comes from the OnChange handler of cbxCsp. That an unknown name stays is the work of
// SetComboText, which falls back to plain text when no item matches.
inline constexpr const char* Csp =
    "### Crypto provider (CSP)\n\nThe provider that holds the private key (`signtool /csp`). The list shows the "
    "crypto providers installed on this machine; picking one reloads the key containers below.\n\nThe field can "
    "also be typed into: a stored name the system does not know - token unplugged, provider uninstalled, value "
    "taken over from another machine - is kept instead of being silently dropped.";
// If a provider reports no containers, the list is empty and FillContainers puts the previous name
// back as text, which is the behaviour promised here.
inline constexpr const char* Container =
    "### Key container\n\nThe container inside the provider that holds the private key (`signtool /kc`). Listed are "
    "the key containers of the provider selected above, for the logged-on user.\n\nAs with the provider, a stored "
    "name that is not (or not currently) in the list stays - a provider whose token is missing simply reports no "
    "containers.";
// Goes with edtFilePassword. Switching the source only hides the group, so a password entered here
// is still read and saved when another source is selected.
inline constexpr const char* FilePassword =
    "### File password\n\nThe password of the certificate file itself (`signtool /p`), as a `.pfx` normally carries "
    "one.\n\nIt belongs to the certificate-file source only - the token has its own password field. Stored "
    "encrypted (DPAPI, bound to this user and this machine) and masked in log and progress dialog.";
// The page itself only trims the path; whether the entry is complete is decided by Validate when
// the person has changed something.
inline constexpr const char* AzureDlib =
    "### Signing library\n\nThe signing library that Microsoft provides for Azure Artifact Signing "
    "(`Azure.CodeSigning.Dlib.dll`, from the NuGet package `Microsoft.ArtifactSigning.Client`).\n\nRequired "
    "together with the metadata file as soon as this source is selected; otherwise the settings are incomplete.\n\n"
    "The group is labelled **prepared** because this source has not yet been tested with a real account.";
// The file dialog offers JSON files first and any file as the second choice, so a metadata file
// with another extension can still be picked.
inline constexpr const char* AzureMetadata =
    "### Metadata file\n\nThe JSON file that names endpoint, account and certificate profile of your Azure "
    "Artifact Signing account.\n\nRequired together with the signing library as soon as this source is selected; "
    "otherwise the settings are incomplete.";
// An address with the API path disables the buttons for storing a token, selecting an alias and
// checking the connection, which is how the page enforces the first rule here. Changing the
// address makes the page look up the login for the new one.
inline constexpr const char* ServerUrl =
    "### Server address\n\nThe address of the Kelm Inkseal Server, **without** `/api` or `/api/v1` - for example "
    "`https://sign.example.com` - since `Brassquill.dll` appends the API path itself. `http://` is accepted for "
    "`localhost` only; with **Login with: Client certificate (mTLS)** the address points to the mTLS port of the "
    "server.\n\nThe address is also the name under which the sign token lies in the Windows Credential Manager "
    "(`KelmInkseal:<address>`) - another address needs its own token.";
// The alias can be typed or taken from the server; SettingsFromControls trims it either way. The
// button name in bold repeats the caption of btnSelectAlias.
inline constexpr const char* ServerAlias =
    "### Certificate alias\n\nThe name under which the certificate is released on the server (`Certificate` in the "
    "`/dmdf` file) - the server's administrator assigns it, e.g. `Quarnel-EV`. **Select...** lists the "
    "certificates your login sees on the server.\n\nYour login needs the right **sign** on exactly this alias; "
    "otherwise the server refuses the request and the progress dialog shows its answer.";
// The name of the environment variable also appears in LoginText and in the texts for removal and
// login state, so a rename concerns each of them.
inline constexpr const char* AuthToken =
    "### Login with the sign token\n\nThe usual login: `Brassquill.dll` sends the sign token of the server with "
    "every request. The token lies in the Windows Credential Manager of this account (**Store token...**) or in "
    "the environment variable `KELM_INKSEAL_TOKEN`.\n\nThe server address is the normal `https://` address of the "
    "server (for `localhost` also `http://`).";
// Choosing this login hides the token label and both token buttons and shows the certificate combo
// instead; UpdateServerGroup does the switch.
inline constexpr const char* AuthClientCert =
    "### Login with a client certificate (mTLS)\n\n`Brassquill.dll` logs in with a certificate from the personal "
    "Windows store of this user instead of a token; no token is read. The server must know the certificate and "
    "assign it to an account.\n\nThe server address must point to the **mTLS port** of the server - the port its "
    "administrator set as `MtlsPort`, for example `https://sign.example.com:8443`; the normal port does not ask for "
    "a client certificate, and `http://` is not possible.";
// The entry is written for the address currently in the field, even if the page is cancelled
// afterwards, because the token goes straight to the store and is not part of the settings.
inline constexpr const char* StoreToken =
    "### Store token\n\nAsks for the sign token of the server (`TokenId.Secret`, masked input) and stores it in the "
    "Windows Credential Manager of this account as `KelmInkseal:<address>` - the same entry `InksealConfigCLI "
    "store-token` writes and `Brassquill.dll` reads.\n\nThe plugin keeps no copy: neither `inkseal.json` nor the "
    "log ever contain the token. An existing entry for the address is replaced.";
// The page shows the fallback at once: the login line is read again after the removal. The button
// is enabled only while a stored token is the effective login.
inline constexpr const char* RemoveToken =
    "### Remove token\n\nDeletes the entry `KelmInkseal:<address>` from the Windows Credential Manager of this "
    "account - also one that `InksealConfigCLI` stored.\n\nAfterwards the signing run falls back to the environment "
    "variable `KELM_INKSEAL_TOKEN`, if the IDE has one.";
// The combo shows display names, while the thumbprint is kept in FSelectedClientCert. When the
// stored certificate is absent, a placeholder entry stands in the list and the thumbprint remains.
inline constexpr const char* ClientCert =
    "### Client certificate\n\nThe certificate for the login via mTLS: lists the certificates with a private key in "
    "the personal Windows store (**MY**) of this user. Stored is only the SHA1 thumbprint (`ClientCertificate` in "
    "the `/dmdf` file).\n\nOnly used with **Login with: Client certificate (mTLS)**; the server address must then "
    "point to the mTLS port of the server.";
// The four cases match the branches of LoginText, so a new kind of login needs a line here and a
// branch there. An incomplete connection or a failed lookup puts its error text in the same label
// instead.
inline constexpr const char* LoginState =
    "### Effective login\n\nShows what `Brassquill.dll` will log in with - never the token itself:\n\n"
    "- **Token stored for** the address: the entry in the Windows Credential Manager. The signing run then removes "
    "`KELM_INKSEAL_TOKEN` from the environment of `signtool`, so a variable left over in the IDE cannot override "
    "it.\n- **Token from environment variable**: no entry, but the IDE has `KELM_INKSEAL_TOKEN` - it is passed on to "
    "`signtool`.\n- **No token**: signing is not possible yet.\n- **Client certificate**: login via mTLS with the "
    "selected certificate; no token is read. The server address must point to the mTLS port of the server.";
// The default of 120 is repeated in the placeholder text of the edit. The page stores an empty
// field as 0, and ValidateContents itself checks only that the text is a number.
inline constexpr const char* ServerTimeout =
    "### Request timeout\n\nHow long `Brassquill.dll` waits for each request to the server, 10 to 3600 seconds "
    "(`TimeoutSeconds` in the `/dmdf` file). Empty leaves the default of the DLL, **120**.\n\nA signature over the "
    "server takes 1 to 2.5 s at a SafeNet token, the first one after a server start up to about 8 s; when several "
    "workstations sign at once, they wait in turn.\n\nThe timeout of the whole `signtool` call (group **General**) "
    "must be longer than this value.";
// Works before saving because the handler passes the settings read from the controls. The field
// changes only if the selection is confirmed.
inline constexpr const char* SelectAlias =
    "### Select the certificate from the server\n\nAsks the server which signing certificates your login sees "
    "(`InksealConfigCLI certificates`) and shows them with alias, subject, issuer and validity. **Apply** takes the "
    "alias of the selected one into the field.\n\nUses the address and the login as they are set on this page, also "
    "before saving. Listed are certificates with the right **discover**; signing needs the right **sign** - **Check "
    "connection...** shows whether you have it.";
// Like the selection of the alias, the check gets the current state of the page. The alias is
// optional here, so the button needs only a usable address.
inline constexpr const char* CheckConnection =
    "### Check connection\n\nTests the way to the server step by step with `InksealConfigCLI check` - the same "
    "client code `Brassquill.dll` uses: address, name resolution, connection, TLS (with the reason when the server "
    "certificate is not trusted), build API, clock, login, the certificates the login sees and, with an alias, the "
    "right **sign**, the policy and the token of the server.\n\nEach step shows its result and, if it fails, the "
    "remedy. Nothing is signed - unless you tick **With probe signature** in the dialog. Uses the settings as they "
    "are on this page, also before saving.\n\nNeeds a Kelm Inkseal Buildhost whose `InksealConfigCLI` knows "
    "`check`; with an older one the dialog says so.";
// The path is trimmed before it is stored, so a field holding nothing but blanks counts as empty.
// The placeholder text of the edit mentions the search in short form.
inline constexpr const char* SignTool =
    "### signtool.exe\n\nThe path to the signing tool. Left empty - or pointing to a file that does not exist - it "
    "is searched for in this order: Windows Kits **10**, then **8.1** (highest installed version, x64 before x86), "
    "then the App Certification Kit, finally the directories in `PATH`.\n\nIf nothing is found, the run stops "
    "before signtool is started, with a message naming this field.";
// The page keeps the whole list as one string and trims only its ends; it neither splits the
// entries nor checks them one by one. Their order in the field is therefore the order that is
// stored.
inline constexpr const char* Timestamp =
    "### Timestamp services\n\nRFC 3161 timestamp services, separated by semicolons and tried in this order. If one "
    "does not respond, the file is signed again with the next one; the log names the service that stamped and those "
    "that failed. The timestamp is hashed with the algorithm chosen below.\n\nDefault: the services of DigiCert, "
    "GlobalSign and Sectigo, in this order.\n\nLeft empty, no timestamp is requested, and the signature becomes "
    "invalid once the certificate expires. The signing run then logs a warning but still signs. Azure Artifact "
    "Signing does not sign without a timestamp service, because its certificates are valid for three days only.";
// The names match the items PrepareControls puts into the combo. The default stated here is also
// what LoadSettings selects when the stored name is not among them.
inline constexpr const char* Digest =
    "### Hash algorithm\n\nThe hash used both for the file signature (`signtool /fd`) and for the timestamp "
    "(`/td`) - the same value goes into both parameters.\n\nDefault **sha256**; `sha384` and `sha512` are offered as "
    "well.";
// A text that is not a number is refused by ValidateContents with its own message before the
// settings are validated. The two names in bold are captions of other controls on the page.
inline constexpr const char* Timeout =
    "### Timeout\n\nHow long one `signtool` call may take at most, in seconds: the signing and, with **Verify the "
    "signature after signing**, the check. A call that takes longer is cancelled, and the file stays unchanged.\n\n"
    "Choose it generously: a PIN prompt of the token can come in between. The value must be greater than 0.\n\n"
    "With the source **Kelm Inkseal Server** it must be longer than the **Request timeout** of the server.";
// The heading repeats the caption of chkVerify, and the text for the timeout quotes it as well; a
// new caption has to be carried into both.
inline constexpr const char* Verify =
    "### Verify the signature after signing\n\nChecks the signed file before it replaces the original: `signtool "
    "verify /pa`, with a timestamp server set also `/tw` - a signature without a timestamp then fails. On by "
    "default.\n\nOnly a passed check lets the signed copy take the place of the file. Otherwise the file stays "
    "unchanged, and the progress dialog stays open with the reason. With a self-signed test certificate that this "
    "machine does not trust, the check always fails - switch it off for such tests.";
// SettingsFromControls removes blanks at both ends and leaves the inside as typed, so quotes and
// spaces between switches reach the stored value unchanged.
inline constexpr const char* Additional =
    "### Extra parameters\n\nAppended to the `sign` call unchanged, directly before the file name - for `signtool` "
    "switches this page has no field of its own for.\n\nThe text is taken as it stands: nothing is quoted and "
    "nothing is checked here. The verification call (`verify`) does not get these parameters.";

} // namespace Kelm::Inkseal::OptionHints
