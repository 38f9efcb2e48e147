// The words that an SBOM stores for an enumerated value, such as a component's type or a BSI property, and the
// captions that the windows name them by. The document keeps the stored word, and agents read it; a window shows its
// caption in the windows' language and turns a chosen or typed caption back into the word. Each kind of value has one
// table here, which every window that shows that kind uses. Main thread only.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {
class TComboBox;
} // namespace Kelm

namespace Kelm::Sbom {

struct TStoredWord
{
    /// As the document holds it; also the English caption.
    std::string_view Stored;
    std::string_view Key;
};

/// CycloneDX 1.7's component types, in the order of its schema.
inline constexpr TStoredWord ComponentTypes[] = {
    {"application", "Sbom.ComponentType.application"},
    {"framework", "Sbom.ComponentType.framework"},
    {"library", "Sbom.ComponentType.library"},
    {"container", "Sbom.ComponentType.container"},
    {"platform", "Sbom.ComponentType.platform"},
    {"operating-system", "Sbom.ComponentType.operating-system"},
    {"device", "Sbom.ComponentType.device"},
    {"device-driver", "Sbom.ComponentType.device-driver"},
    {"firmware", "Sbom.ComponentType.firmware"},
    {"file", "Sbom.ComponentType.file"},
    {"machine-learning-model", "Sbom.ComponentType.machine-learning-model"},
    {"data", "Sbom.ComponentType.data"},
    {"cryptographic-asset", "Sbom.ComponentType.cryptographic-asset"},
};
/// The types that the component dialogs offer; a document may hold any of ComponentTypes.
inline constexpr std::string_view OfferedComponentTypes[] = {"application", "library", "framework"};

/// The kinds that the engine gives a package it names itself; any other kind is the type of the package's purl.
inline constexpr TStoredWord PackageKinds[] = {{"misc", "ProjectInfo.Kind.misc"},
                                               {"component", "ProjectInfo.Kind.component"},
                                               {"project", "ProjectInfo.Kind.project"},
                                               {"generic", "ProjectInfo.Kind.generic"}};

/// The values of the BSI TR-03183-2 properties bsi:component:executable, :archive and :structured, yes before no.
inline constexpr TStoredWord BsiExecutableValues[] = {{"executable", "Sbom.Bsi.Executable"},
                                                      {"non-executable", "Sbom.Bsi.NonExecutable"}};
inline constexpr TStoredWord BsiArchiveValues[] = {{"archive", "Sbom.Bsi.Archive"},
                                                   {"no archive", "Sbom.Bsi.NoArchive"}};
inline constexpr TStoredWord BsiStructuredValues[] = {{"structured", "Sbom.Bsi.Structured"},
                                                      {"unstructured", "Sbom.Bsi.Unstructured"}};

/// CycloneDX 1.7's external reference types, in the order in which they are offered, each captioned by the key
/// "Sbom.RefType." and its name.
std::span<const TStoredWord> ExternalReferenceTypeWords();

// The formats spell their words in a letter case of their own, so a stored word matches only as spelt: a value in
// another case is none of the table's, and shows and stays as the file wrote it.

/// The caption of a stored word of the table; any other text as it is.
std::string CaptionOfWord(std::span<const TStoredWord> AWords, std::string_view AStored);
/// The stored word of a caption in either language, in any case, or of the word itself; any other text as it is,
/// so that a value that the table does not know is kept as typed.
std::string WordOfCaption(std::span<const TStoredWord> AWords, std::string_view AShown);
/// Shows the stored words of a list by their captions and reads the shown texts back, for a list whose other texts
/// are kept as well. A stored text that is none of the table's words but reads back as one, "Chat" beside "chat",
/// is given back as it was written, so that a list that is shown and saved again keeps it.
class TWordCaptions
{
public:
    explicit TWordCaptions(std::span<const TStoredWord> AWords) : FWords(AWords) {}

    /// Forgets the texts that the last list held.
    void Clear() { FAsWritten.clear(); }
    /// The caption of a text of the list that is being shown.
    std::string Shown(std::string_view AStored);
    /// What to store for a shown text, trimmed.
    std::string Stored(std::string_view AShown) const;

private:
    std::span<const TStoredWord> FWords;
    std::vector<std::string> FAsWritten;
};

/// Adds the captions of AStored to the combo's items, in that order.
void AddCaptions(TComboBox& ACombo, std::span<const TStoredWord> AWords, std::span<const std::string_view> AStored);
/// Adds the captions of every word of the table, in its order.
void AddCaptions(TComboBox& ACombo, std::span<const TStoredWord> AWords);

} // namespace Kelm::Sbom
