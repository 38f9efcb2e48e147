// The German words of this layer's errors, so that a German window can show an error that the system reported. The
// English message stays what files, consoles and agents read. Any thread.
#pragma once

#include "platform/os/OsError.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

/// A sentence of this layer's own errors in both languages, each "%s" a value: a path, or a reason that the layer
/// or the system gave.
struct TOsWording
{
    std::string_view English;
    std::string_view German;
};

namespace OsWordings {

inline constexpr TOsWording WatchFolders{"Cannot watch folders. %s", "Ordner lassen sich nicht überwachen. %s"};
inline constexpr TOsWording KeyFileDamaged{"The key file \"%s\" is damaged",
                                           "Die Schlüsseldatei \"%s\" ist beschädigt"};
inline constexpr TOsWording DescriptionTooLong{"The description of the data is too long",
                                               "Die Beschreibung der Daten ist zu lang"};
inline constexpr TOsWording NotEncrypted{"The data cannot be encrypted", "Die Daten lassen sich nicht verschlüsseln"};
inline constexpr TOsWording OtherUsersFolder{"The folder \"%s\" belongs to another user",
                                             "Der Ordner \"%s\" gehört einem anderen Benutzer"};
inline constexpr TOsWording RegistryDamaged{"The registry file \"%s\" is damaged",
                                            "Die Registrierungsdatei \"%s\" ist beschädigt"};
inline constexpr TOsWording CredentialNotRead{"Could not read the credential %s: %s",
                                              "Die Anmeldeinformation %s lässt sich nicht lesen: %s"};
inline constexpr TOsWording CredentialNotStored{"Could not store the credential %s: %s",
                                                "Die Anmeldeinformation %s lässt sich nicht speichern: %s"};
inline constexpr TOsWording CredentialNotDeleted{"Could not delete the credential %s: %s",
                                                 "Die Anmeldeinformation %s lässt sich nicht löschen: %s"};
inline constexpr TOsWording KeyringLocked{"the keyring is locked", "der Schlüsselbund ist gesperrt"};
inline constexpr TOsWording ImageEndsEarly{"The file ends before the data that its headers describe",
                                           "Die Datei endet vor den Daten, die ihre Kopfdaten beschreiben"};
/// How the system's loader says that it finds no module, which the layer passes on.
inline constexpr TOsWording NoSharedObject{"%s: cannot open shared object file: %s",
                                           "%s: die Bibliothek lässt sich nicht öffnen: %s"};
inline constexpr TOsWording ModuleTruncated{"The module \"%s\" is truncated", "Das Modul \"%s\" ist unvollständig"};
inline constexpr TOsWording NotElf{"\"%s\" is not an ELF file", "\"%s\" ist keine ELF-Datei"};
inline constexpr TOsWording NotElf64{"\"%s\" is not a little-endian ELF64 file",
                                     "\"%s\" ist keine ELF64-Datei in Little-Endian-Reihenfolge"};
inline constexpr TOsWording ElfHeaderDamaged{"\"%s\" has a damaged ELF header",
                                             "Der ELF-Kopf von \"%s\" ist beschädigt"};
inline constexpr TOsWording ElfSymbolsDamaged{"The ELF symbol table is damaged",
                                              "Die ELF-Symboltabelle ist beschädigt"};
inline constexpr TOsWording NotPe{"\"%s\" is not a PE file", "\"%s\" ist keine PE-Datei"};
inline constexpr TOsWording NeitherPe32{"\"%s\" is neither PE32 nor PE32+", "\"%s\" ist weder PE32 noch PE32+"};
inline constexpr TOsWording PeHeadersDamaged{"The PE headers are damaged", "Die PE-Kopfdaten sind beschädigt"};
inline constexpr TOsWording PeResourcesDamaged{"The PE resource tables are damaged",
                                               "Die Ressourcentabellen der PE-Datei sind beschädigt"};
inline constexpr TOsWording InflateIncomplete{"the compressed data is incomplete",
                                              "die komprimierten Daten sind unvollständig"};

inline constexpr TOsWording All[] = {WatchFolders,
                                     KeyFileDamaged,
                                     DescriptionTooLong,
                                     NotEncrypted,
                                     OtherUsersFolder,
                                     RegistryDamaged,
                                     CredentialNotRead,
                                     CredentialNotStored,
                                     CredentialNotDeleted,
                                     KeyringLocked,
                                     ImageEndsEarly,
                                     NoSharedObject,
                                     ModuleTruncated,
                                     NotElf,
                                     NotElf64,
                                     ElfHeaderDamaged,
                                     ElfSymbolsDamaged,
                                     NotPe,
                                     NeitherPe32,
                                     PeHeadersDamaged,
                                     PeResourcesDamaged,
                                     InflateIncomplete};

} // namespace OsWordings

/// The sentence with its values; in the German one, a value that this layer or the system worded is German too.
TOsText OsText(const TOsWording& AWording, std::initializer_list<std::string_view> AValues = {});

/// What the system says of an errno value, in German; one that the table lacks keeps the system's English.
std::string GermanReason(int AErrorNumber);

/// The German of a text of SysErrorMessage for a code that no errno value stands for.
std::optional<std::string> GermanCodeText(std::string_view AEnglish);

/// The German of `Cannot <AAction> "<APath>". <reason>`.
std::string GermanFailureText(std::string_view AAction, std::string_view APath, int AErrorNumber);

/// A text that this layer worded, such as an error's message that reached a window as text alone, in German, also
/// behind a caller's "<prefix>: "; any other text as it is. The sentences of OsWordings read back with their values.
std::string GermanOsText(std::string_view AEnglish);

} // namespace Kelm
