// The lines that the SBOM engine logs. It writes them in English, as the console tools print them and their log
// files keep them; they reach the SBOM plug-in as plain text through the log callback, and the plug-in shows them in
// the windows' language by reading their values back out of them.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.RuntimeReasons.h"

namespace Kelm::Sbom::LogLines {

// The value is whatever follows the prefix, so this wording fits the lines of
// ExternalModulesMatched and ExternalModulesNotAssignedToIts too. It has 18 literal characters,
// ExternalModulesMatched has 30, and Own therefore lists it after both. A constant added here is
// found in a line only once Own or Generic names it, because All is joined from these two and the
// runtime's wordings.
inline constexpr Loc::TWording ExternalModules{"Engine.ExternalModules", "[ExternalModules] %s"};
// The value comes last and runs to the end of the line, so a path with blanks and colons in it
// stays whole. VirtualSBOMNotReadableIts has the same consequence for a file that cannot be read,
// and adds the reason after " - ".
inline constexpr Loc::TWording VirtualSBOMContainsNoJSON{
    "Engine.VirtualSBOMContainsNoJSON", "Virtual SBOM contains no JSON object, its components are not taken over: %s"};
inline constexpr Loc::TWording VirtualSBOMNotReadableIts{
    "Engine.VirtualSBOMNotReadableIts", "Virtual SBOM not readable, its components are not taken over: %s - %s"};
// The fourth value is a part of the second: "Virtual SBOM a.json: 12 component(s) under Foo, 5 of
// them new" leaves 7 that were not new. Numbers are %s here just like text.
inline constexpr Loc::TWording VirtualSBOMComponentSUnder{"Engine.VirtualSBOMComponentSUnder",
                                                          "Virtual SBOM %s: %s component(s) under %s, %s of them new"};
// The bracketed word belongs to the text and has to stay, or the wording no longer fits the line.
// When TLog::Log prints a line, it puts its own "[SBOM] " and the time in front of it.
inline constexpr Loc::TWording SBOMComputeFileHashesFailed{"Engine.SBOMComputeFileHashesFailed",
                                                           "[SBOM] ComputeFileHashes failed: %s"};
// The second value ends at the semicolon, not at the end of the line. The text opens with "VEX
// document", without a colon after "VEX", so VEX and VEXAt do not fit it in whatever order they
// stand.
inline constexpr Loc::TWording VEXDocumentRemovedItReferred{
    "Engine.VEXDocumentRemovedItReferred", "VEX document removed: %s - %s; it referred to an earlier SBOM"};
// The counterpart of VEXDocumentRemovedItReferred for a document that stays on disk although its
// SBOM is outdated. The last value is the reason.
inline constexpr Loc::TWording TheVEXDocumentRefersTo{
    "Engine.TheVEXDocumentRefersTo", "The VEX document %s refers to an earlier SBOM and could not be removed: %s"};
// Fits each line of VEXAt as well: from "VEX: a - b: c" it would read the values "a" and "b: c".
// VEXAt has 10 literal characters against 8 here, so it comes first in Own and reads all three.
inline constexpr Loc::TWording VEX{"Engine.VEX", "VEX: %s - %s"};
inline constexpr Loc::TWording VEXAt{"Engine.VEXAt", "VEX: %s - %s: %s"};
// Also opens with "VEX: " but has one value, the list at the end. If a name in that list holds " -
// ", VEX fits the line too, and only the place further up in Own decides.
inline constexpr Loc::TWording VEXLeftOutTheyAffect{"Engine.VEXLeftOutTheyAffect",
                                                    "VEX: left out, they affect no component of the SBOM: %s"};
// The number and the source in the parentheses are separate values: "VEX written: out.json (3
// vulnerabilities from in.json)" gives out.json, 3 and in.json.
inline constexpr Loc::TWording VEXWrittenVulnerabilitiesFrom{"Engine.VEXWrittenVulnerabilitiesFrom",
                                                             "VEX written: %s (%s vulnerabilities from %s)"};
inline constexpr Loc::TWording VEXNOTWritten{"Engine.VEXNOTWritten", "VEX NOT written: %s - %s"};
// Success and failure are two wordings, and "NOT" stands in the middle of the fixed text. Neither
// fits a line of the other, so it does not matter which of them Own lists first.
inline constexpr Loc::TWording DataFileWritten{"Engine.DataFileWritten", "Data file written: %s"};
inline constexpr Loc::TWording DataFileNOTWritten{"Engine.DataFileNOTWritten", "Data file NOT written: %s"};
// The value is the clause that ends the sentence, so it has to begin in lower case. The line
// reports a contradiction and changes nothing: the SBOM keeps saying "complete".
inline constexpr Loc::TWording DependencyCompletenessIsSetTo{
    "Engine.DependencyCompletenessIsSetTo",
    "Dependency completeness is set to \"complete\" and the SBOM says so, but %s"};
// The first value is the depth limit, the second the place where it was reached. A new bom-ref is
// made unique only against those above that depth, so a deeper one can still be equal to it. The
// full stop at the end is part of the text.
inline constexpr Loc::TWording TheTargetSBOMIsNested{
    "Engine.TheTargetSBOMIsNested",
    "The target SBOM is nested deeper than %s JSON levels at %s; bom-refs below that point are not considered when new ones are made unique."};
inline constexpr Loc::TWording CreateTProject{"Engine.CreateTProject", "Create TProject (%s): %s"};
// Three values: the setting as it was entered, the list of accepted words, and the word that the
// SBOM states in place of the unknown one.
inline constexpr Loc::TWording DependencyCompletenessIsNotOne{
    "Engine.DependencyCompletenessIsNotOne",
    "Dependency completeness \"%s\" is not one of %s - the SBOM states \"%s\""};
inline constexpr Loc::TWording MapFile{"Engine.MapFile", "MapFile: %s"};
inline constexpr Loc::TWording PackageListRebuiltPackages{"Engine.PackageListRebuiltPackages",
                                                          "PackageList rebuilt: %s packages"};
// SBOMNOTWritten fits this line too and would take "; an existing SBOM stays unchanged." into its
// value, so this wording stands well before it in Own. It says more than that the write failed:
// the SBOM of an earlier run, if there is one, is still there as it was.
inline constexpr Loc::TWording SBOMNOTWrittenAnExisting{"Engine.SBOMNOTWrittenAnExisting",
                                                        "SBOM NOT written: %s; an existing SBOM stays unchanged."};
// There is no value, so only a line that is equal letter for letter fits. The rule it reports: the
// data file describes the last SBOM that was written, so after a failed write both must stay at
// the same older state.
inline constexpr Loc::TWording DataFileNOTUpdatedThe{
    "Engine.DataFileNOTUpdatedThe",
    "Data file NOT updated: the SBOM was not written - Project Info keeps the state of the last written SBOM"};
inline constexpr Loc::TWording SBOMNOTWritten{"Engine.SBOMNOTWritten", "SBOM NOT written: %s"};
inline constexpr Loc::TWording SBOMWritten{"Engine.SBOMWritten", "SBOM written: %s"};
inline constexpr Loc::TWording SBOMReportFailed{"Engine.SBOMReportFailed", "SBOM report failed: %s"};
// Has no value although it is long. It spells out the menu path and the tab, so it has to change
// when one of these is renamed.
inline constexpr Loc::TWording MetadataManufacturerSBOMAuthorNTIA{
    "Engine.MetadataManufacturerSBOMAuthorNTIA",
    "metadata.manufacturer (SBOM author / NTIA \"Author of SBOM Data\") is empty - set it in the project settings (Kelm > SBOM > Project Settings, tab \"Manufacturer\"; stored in the .dproj)."};
// The MAP file did yield units, but none of them led to a component. NoLinkedUnitCouldBe is the
// other case, in which no unit came out of the MAP file at all.
inline constexpr Loc::TWording TheSBOMListsNoComponents{
    "Engine.TheSBOMListsNoComponents",
    "The SBOM lists no components, only the program itself - none of the units in the MAP file %s became a component"};
inline constexpr Loc::TWording BSIEffectiveLicenceDerivedFromThe{
    "Engine.BSIEffectiveLicenceDerivedFromThe", "BSI: effectiveLicence derived from the licenses of %s component(s)"};
// The project switches its version information off here, while VersionInfoTheDprojHasNo reports
// that the keys themselves are absent. The property name in parentheses is fixed text and can be
// searched for in the .dproj.
inline constexpr Loc::TWording VersionInfoTheDprojIncludesNo{
    "Engine.VersionInfoTheDprojIncludesNo",
    "VersionInfo: the .dproj includes no version information for %s/%s (VerInfo_IncludeVerInfo) - version, company and copyright stay empty unless set in the SBOM settings"};
inline constexpr Loc::TWording VersionInfoTheDprojHasNo{"Engine.VersionInfoTheDprojHasNo",
                                                        "VersionInfo: the .dproj has no VerInfo_Keys for %s/%s"};
// Ends in a fixed part that VersionInfoV lacks. That wording would read "App v1.2 (from
// VerInfo_Keys of the .dproj, group Base)" as the name "App" and a version with all the rest in
// it, so this one comes first.
inline constexpr Loc::TWording VersionInfoVFromVerInfoKeys{
    "Engine.VersionInfoVFromVerInfoKeys", "VersionInfo: %s v%s (from VerInfo_Keys of the .dproj, group %s)"};
inline constexpr Loc::TWording VersionInfoFileNotFound{"Engine.VersionInfoFileNotFound",
                                                       "VersionInfo: file not found: %s"};
// Not an end but a change of source: the binary has no version resource, so the .dproj is read
// next. VersionInfoVFromVerInfoKeys and VersionInfoTheDprojHasNo are outcomes of that second way.
inline constexpr Loc::TWording VersionInfoNoVersionResourceIn{
    "Engine.VersionInfoNoVersionResourceIn", "VersionInfo: no version resource in %s - reading the .dproj"};
inline constexpr Loc::TWording VersionInfoGetFileVersionInfoFailed{"Engine.VersionInfoGetFileVersionInfoFailed",
                                                                   "VersionInfo: GetFileVersionInfo failed"};
// The translation table of a Windows version resource lists the pairs of language and code page
// under which its strings are stored. Without it the path to a string such as the company name is
// not known.
inline constexpr Loc::TWording VersionInfoNoTranslationTable{"Engine.VersionInfoNoTranslationTable",
                                                             "VersionInfo: no translation table"};
// Has only 15 literal characters, "VersionInfo: " and " v". The second part also occurs in "no
// version resource", so from a line of VersionInfoNoVersionResourceIn this wording would read the
// name "no" and a version "ersion resource in ...". That is why it stands behind the other texts
// with this prefix.
inline constexpr Loc::TWording VersionInfoV{"Engine.VersionInfoV", "VersionInfo: %s v%s"};
inline constexpr Loc::TWording ConfigConfigJsonIsNot{"Engine.ConfigConfigJsonIsNot",
                                                     "[Config] config.json is not a JSON object: %s"};
// Loading fails here, yet work goes on with the defaults. The two wordings that follow go further
// and tell what became of the file.
inline constexpr Loc::TWording ConfigErrorLoadingConfigJson{
    "Engine.ConfigErrorLoadingConfigJson", "[Config] Error loading config.json: %s - defaults are used"};
// The rule behind this text and the next: an unreadable config.json may be overwritten only after
// it was kept under another name. Here that failed, so the file is left alone;
// ConfigConfigJsonWasUnreadable gives the name under which it was kept.
inline constexpr Loc::TWording ConfigConfigJsonIsUnreadable{
    "Engine.ConfigConfigJsonIsUnreadable",
    "[Config] config.json is unreadable and cannot be backed up (%s) - it is not overwritten, defaults are used"};
inline constexpr Loc::TWording ConfigConfigJsonWasUnreadable{
    "Engine.ConfigConfigJsonWasUnreadable", "[Config] config.json was unreadable - kept as %s, defaults are used"};
// The changed settings exist only in memory, so a new process starts with what the file held
// before.
inline constexpr Loc::TWording ConfigSettingsNOTSavedTo{
    "Engine.ConfigSettingsNOTSavedTo",
    "[Config] Settings NOT saved to %s: %s - they apply only until the process ends."};
// Tells which of two places counts: the first is skipped, the second applies. The full stop at the
// end is part of the text, as in the two wordings for data taken over, while SBOMDataCouldNotBe
// ends in its reason.
inline constexpr Loc::TWording SBOMDataIsNoLonger{"Engine.SBOMDataIsNoLonger",
                                                  "SBOM data: %s is no longer read - %s applies."};
inline constexpr Loc::TWording SBOMDataCouldNotBe{"Engine.SBOMDataCouldNotBe",
                                                  "SBOM data: %s could not be taken over into %s: %s"};
inline constexpr Loc::TWording SBOMDataTakenOverInto{"Engine.SBOMDataTakenOverInto",
                                                     "SBOM data: %s taken over into %s."};
// SBOMDataTakenOverInto fits this line too and would read "3 of 5 files of X" as one name. With 43
// literal characters against 29 this one comes first. The line can report a partial result: 3 of 5
// means that two files were not taken over.
inline constexpr Loc::TWording SBOMDataOfFilesOf{"Engine.SBOMDataOfFilesOf",
                                                 "SBOM data: %s of %s files of %s taken over into %s."};
// Fits the line of SBOMDataFolderSetForThisRun as well, whose " (set for this run)" would then end
// up in the path. That longer wording therefore stands further up in Own.
inline constexpr Loc::TWording SBOMDataFolder{"Engine.SBOMDataFolder", "SBOM data folder: %s"};
// The second value is a Win32 error number, such as 2 when the file was not found or 5 when access
// was denied.
inline constexpr Loc::TWording CannotStartWin32Error{"Engine.CannotStartWin32Error",
                                                     "Cannot start %s (Win32 error %s)"};
// Starts with a value, so nothing at the front of the line identifies it, and the fixed words
// further on have to. The process was ended by force, so what it had put out by then may be
// incomplete.
inline constexpr Loc::TWording DidNotFinishWithinMs{"Engine.DidNotFinishWithinMs",
                                                    "%s did not finish within %s ms and was terminated"};
// The program ran to its end here, unlike in CannotStartWin32Error and DidNotFinishWithinMs.
// "x.exe ended with exit code 1: no input" gives x.exe, 1 and "no input"; the last value runs to
// the end of the line.
inline constexpr Loc::TWording EndedWithExitCode{"Engine.EndedWithExitCode", "%s ended with exit code %s: %s"};
inline constexpr Loc::TWording BDSRootFromTheEnvironment{
    "Engine.BDSRootFromTheEnvironment", "BDS root from the environment variable BDS does not exist: %s"};
inline constexpr Loc::TWording BDSRootRootDirInDoes{"Engine.BDSRootRootDirInDoes",
                                                    "BDS root %s (RootDir in %s) does not exist"};
// The line for a root that was found. BDSRootFromTheEnvironment and BDSRootRootDirInDoes report a
// folder that was named but does not exist, and BDSRootNotFound that no source gave a usable one.
inline constexpr Loc::TWording BDSRoot{"Engine.BDSRoot", "BDS root: %s (%s)"};
inline constexpr Loc::TWording VirtualSBOMNotAJSONObject{"Engine.VirtualSBOMNotAJSONObject",
                                                         "[VirtualSBOM] not a JSON object: %s"};
inline constexpr Loc::TWording VirtualSBOMCannotRead{"Engine.VirtualSBOMCannotRead",
                                                     "[VirtualSBOM] cannot read %s: %s"};
inline constexpr Loc::TWording VirtualSBOMCannotList{"Engine.VirtualSBOMCannotList",
                                                     "[VirtualSBOM] cannot list %s: %s"};
inline constexpr Loc::TWording SPDXTheSBOMHasError{
    "Engine.SPDXTheSBOMHasError", "SPDX: the SBOM %s has %s error(s) against CycloneDX; it is exported as it is"};
inline constexpr Loc::TWording SPDX{"Engine.SPDX", "SPDX: %s"};
inline constexpr Loc::TWording SPDXWrittenElements{"Engine.SPDXWrittenElements", "SPDX written: %s (%s elements)"};
// A failed replace that is tried again, for example while another program holds the file open,
// which is Win32 error 32. The last two values count the tries, as in "attempt 2 of 5".
// CannotReplaceFile has a reason in their place and speaks of no further try.
inline constexpr Loc::TWording CannotReplaceYetWin32Error{
    "Engine.CannotReplaceYetWin32Error", "Cannot replace %s yet (Win32 error %s) - attempt %s of %s, retrying"};
// The file is still used, but its bytes are read in the system's code page, so characters beyond
// ASCII can come out differently from one computer to another. NotValidUtf8 names the same
// condition together with the byte offset.
inline constexpr Loc::TWording NotValidUTF8Read{"Engine.NotValidUTF8Read",
                                                "Not valid UTF-8, read in the ANSI code page: %s"};
// The first value is set directly before the text, without a blank, so it has to bring its own
// separator: "SBOM_GenerateReport: " gives "SBOM_GenerateReport: output path truncated". An empty
// one gives the bare sentence. The two numbers tell how large the buffer is and how large it would
// have to be.
inline constexpr Loc::TWording OutputPathTruncatedNeedsChars{
    "Engine.OutputPathTruncatedNeedsChars", "%soutput path truncated - needs %s chars, buffer holds %s: %s"};
// The first value is a prefix as in OutputPathTruncatedNeedsChars. The line holds the two sizes
// but not the list, so the missing gaps cannot be read from it.
inline constexpr Loc::TWording GapListTruncatedNeedsChars{"Engine.GapListTruncatedNeedsChars",
                                                          "%sgap list truncated - needs %s chars, buffer holds %s"};
// No SBOM appears although nothing failed: the project's own settings exclude this configuration.
// ResultGenerationDisabled is the short form of the same outcome.
inline constexpr Loc::TWording SBOMGenerationIsDisabledFor{
    "Engine.SBOMGenerationIsDisabledFor",
    "%sSBOM generation is disabled for configuration \"%s\" in the project settings (SBOM_Enabled, SBOM_Configurations) - no SBOM written: %s"};
inline constexpr Loc::TWording SBOMValidateFileResultTruncatedNeeds{
    "Engine.SBOMValidateFileResultTruncatedNeeds",
    "SBOM_ValidateFile: result truncated - needs %s chars, buffer holds %s"};
inline constexpr Loc::TWording SBOMValidateFile{"Engine.SBOMValidateFile", "SBOM_ValidateFile: %s -> %s"};
// Fits each line that starts with "SBOM_ValidateFile: ", from the truncated result to the unknown
// profile. With 19 literal characters it comes behind SBOMValidateFile, whose " -> " makes it 23,
// so that the two sides of the arrow are read as two values.
inline constexpr Loc::TWording SBOMValidateFile2{"Engine.SBOMValidateFile2", "SBOM_ValidateFile: %s"};
// The last two values stand side by side with nothing fixed between them, so the second has to
// bring its own separator. The first value counts texts, not characters: for each of these texts
// no single installed font was enough.
inline constexpr Loc::TWording SBOMReportNoInstalledFontHas{
    "Engine.SBOMReportNoInstalledFontHas",
    "SBOMReport: no installed font has every character of %s text(s), which show empty boxes in the report: %s%s"};
// Opens with "SBOMReport:" in one word, while SBOMReportFailed opens with "SBOM report failed", so
// neither fits a line of the other. Two of its three values stand inside the parentheses.
inline constexpr Loc::TWording SBOMReportFailed2{"Engine.SBOMReportFailed2", "SBOMReport: %s failed (%s: %s)"};
inline constexpr Loc::TWording SBOMReportCreated{"Engine.SBOMReportCreated", "SBOMReport: Created %s"};
inline constexpr Loc::TWording NewFileNoDirectorySpecified{"Engine.NewFileNoDirectorySpecified",
                                                           "NewFile: No directory specified"};
inline constexpr Loc::TWording NewFileErrorWritingFile{"Engine.NewFileErrorWritingFile",
                                                       "NewFile: Error writing file: %s"};
inline constexpr Loc::TWording NewFileSBOMCreated{"Engine.NewFileSBOMCreated", "NewFile: SBOM created: %s"};
inline constexpr Loc::TWording SBOMReportBuildDataIsUnreadable{"Engine.SBOMReportBuildDataIsUnreadable",
                                                               "SBOMReport: build data %s is unreadable - %s"};
inline constexpr Loc::TWording SBOMReportBuildDataNotFound{"Engine.SBOMReportBuildDataNotFound",
                                                           "SBOMReport: build data not found: %s"};
// Both files are there, but they come from different runs, so a report that combined them would
// mix two results.
inline constexpr Loc::TWording SBOMReportBuildDataBelongsTo{"Engine.SBOMReportBuildDataBelongsTo",
                                                            "SBOMReport: build data %s belongs to another run than %s"};
// "Settings import FAILED: ..." fits this text too, with "FAILED" as the first value, and so does
// a line of SettingsImportFAILEDPartsMay. Both wordings stand before it in Own. Lines that go
// "Settings import: ..." do not fit, because there a colon and not a blank follows "import".
inline constexpr Loc::TWording SettingsImport{"Engine.SettingsImport", "Settings import %s: %s"};
// The ceiling is written with a macro that has no value here, so no folder can be formed from it.
// SettingsImportTheCeilingDoes is the next case: the path is complete, but the folder is not
// there. A package made on another computer can lead to either.
inline constexpr Loc::TWording SettingsImportTheMacroOf{
    "Engine.SettingsImportTheMacroOf", "Settings import: the macro %s of the ceiling %s has no value on this computer"};
inline constexpr Loc::TWording SettingsImportTheCeilingDoes{
    "Engine.SettingsImportTheCeilingDoes", "Settings import: the ceiling %s does not exist on this computer"};
inline constexpr Loc::TWording SettingsImportedIntoFrom{"Engine.SettingsImportedIntoFrom",
                                                        "Settings imported into %s from %s (%s): %s"};
inline constexpr Loc::TWording SettingsBackupWritten{"Engine.SettingsBackupWritten", "Settings backup written: %s"};
// A part that is absent is not skipped but exported empty, so its absence is carried over into the
// package.
inline constexpr Loc::TWording SettingsExportHasNoThe{
    "Engine.SettingsExportHasNoThe", "Settings export: %s has no %s - the parts %s are exported empty"};
inline constexpr Loc::TWording SettingsExportNotExportedThe{
    "Engine.SettingsExportNotExportedThe", "Settings export: not exported, the SBOM generator does not read it: %s"};
inline constexpr Loc::TWording SettingsExportContainsAURL{"Engine.SettingsExportContainsAURL",
                                                          "Settings export: %s contains a URL with user info at %s"};
inline constexpr Loc::TWording SettingsExportedFromToFile{"Engine.SettingsExportedFromToFile",
                                                          "Settings exported from %s to %s: %s, %s file(s)"};
// These settings decide whether an SBOM is made at all. If they cannot be read, generation counts
// as off, so this line is the explanation when no SBOM appears. An unreadable config.json has no
// such effect in its own wordings, which speak of defaults alone.
inline constexpr Loc::TWording SBOMSettingsCannotReadDefaults{
    "Engine.SBOMSettingsCannotReadDefaults",
    "SBOM settings: cannot read %s (%s) - defaults used, SBOM generation is off"};
inline constexpr Loc::TWording FallbackPackageAt{"Engine.FallbackPackageAt", "Fallback package: %s at %s"};
// FallbackPackageAt would fit and read "Foo 1.2 (version from the folder name)" as the package.
// This wording stands well ahead of it and gives three values: Foo, 1.2 and the folder after " at
// ". Only a blank parts name and version.
inline constexpr Loc::TWording FallbackPackageVersionAt{"Engine.FallbackPackageVersionAt",
                                                        "Fallback package: %s %s (version from the folder name) at %s"};
inline constexpr Loc::TWording PackageNotClassified{"Engine.PackageNotClassified", "Package not classified - %s (%s)"};
inline constexpr Loc::TWording PackageFrom{"Engine.PackageFrom", "Package %s: %s from %s"};
// Nothing is wrong with the entry. The package's own data goes first, and a package map entry only
// fills in for a package that has none.
inline constexpr Loc::TWording PackagePackageMapEntryIn{
    "Engine.PackagePackageMapEntryIn",
    "Package %s: package map entry in %s adds nothing - the package has its own data"};
// Two versions are known, and the component entry wins over the virtual SBOM.
// TheVirtualSBOMStatesVersion2 begins with the same words and goes on with "the folder name"
// instead, so the fixed text after the second value decides to which of the two a line belongs.
inline constexpr Loc::TWording TheVirtualSBOMStatesVersion{
    "Engine.TheVirtualSBOMStatesVersion",
    "The virtual SBOM %s states version %s, the component entry for %s has %s. The entry applies; update the version in the virtual SBOM."};
// Seven values, the last one at the end of the line. Filled with texts of the list that begins
// with VersionFromVirtualSbom, it can read "version from folder name: root C:\Lib\Foo 1.2 (entered
// as C:\Lib\Foo {version}, shipped package map), no virtual SBOM".
inline constexpr Loc::TWording ComponentVersionFromRootEntered{
    "Engine.ComponentVersionFromRootEntered", "Component %s (%s), version from %s: root %s (entered as %s, %s), %s"};
// ComponentVersionFromRootEntered fits this line and would draw "; from the entry: ..." into its
// seventh value. This wording has an eighth value for that and comes earlier in Own.
// TakenLicenceOf, TakenSupplier and their like suit it, as in "licence MIT, supplier".
inline constexpr Loc::TWording ComponentVersionTaken{
    "Engine.ComponentVersionTaken",
    "Component %s (%s), version from %s: root %s (entered as %s, %s), %s; from the entry: %s"};
inline constexpr Loc::TWording Git{"Engine.Git", "Git: %s"};
inline constexpr Loc::TWording GitPassiveCannotReadThe{"Engine.GitPassiveCannotReadThe",
                                                       "Git (passive): cannot read the version of %s: %s"};
// Active means through git.exe, passive means reading the files of the git folder directly.
// Without git.exe the version is still sought, only in the other way, so this line alone does not
// mean that a version is missing.
inline constexpr Loc::TWording GitActiveGitExeNot{"Engine.GitActiveGitExeNot",
                                                  "Git (active): git.exe not found on PATH - reading %s passively"};
inline constexpr Loc::TWording GitV{"Engine.GitV", "Git (%s): %s [%s] v%s"};
inline constexpr Loc::TWording UsesReadTheUsesClauses{"Engine.UsesReadTheUsesClauses",
                                                      "Uses: read the uses clauses of %s of %s linked unit(s)"};
// The uses clauses of these units are unknown, so the graph has gaps. What only such a unit links
// is shown as a direct dependency of the project, although it really hangs below that unit.
inline constexpr Loc::TWording UsesLinkedUnitSHave{
    "Engine.UsesLinkedUnitSHave",
    "Uses: %s linked unit(s) have no readable source (DCU only or not readable) - the edges from them are missing; what only they link hangs directly at the project"};
// An ambiguous short name is left open instead of being guessed: "Utils" can stand for "A.Utils"
// or "B.Utils" when the unit scope names of the project settle neither.
inline constexpr Loc::TWording UsesUnitNameSMatched{
    "Engine.UsesUnitNameSMatched",
    "Uses: %s unit name(s) matched more than one linked unit and were not assigned - the unit scope names of the project do not decide them"};
// A component without a known path is not dropped but attached to the project itself. A direct
// edge in the SBOM therefore does not prove that the project's own units use that component.
inline constexpr Loc::TWording DependenciesDirectEdgeSOf{
    "Engine.DependenciesDirectEdgeSOf",
    "Dependencies: %s direct edge(s) of the project, %s edge(s) between packages; %s component(s) without a known path attached to the project directly"};
// With only "Package " and ": " as fixed text it fits a great deal: "Package detection: the
// ceiling ..." would be read as a package named "detection". The lines about detection and naming,
// PackageFrom and PackagePackageMapEntryIn all precede it in Own.
inline constexpr Loc::TWording Package{"Engine.Package", "Package %s: %s"};
inline constexpr Loc::TWording PackageinfoJsonIgnored{"Engine.PackageinfoJsonIgnored", "packageinfo.json ignored - %s"};
// A symbolic ref names another one by a path below the git folder, and a part like ".." can lead
// that path outside. Such a ref is dropped and not followed, so it yields no version.
inline constexpr Loc::TWording GitPassiveTheRefLeads{
    "Engine.GitPassiveTheRefLeads",
    "Git (passive): the ref \"%s\" leads out of the git folder %s and is not followed - no version from it"};
inline constexpr Loc::TWording GitPassiveCannotReadObject{"Engine.GitPassiveCannotReadObject",
                                                          "Git (passive): cannot read object %s: %s"};
inline constexpr Loc::TWording TryClassifySBOMFileError{"Engine.TryClassifySBOMFileError",
                                                        "TryClassifySBOMFile error: %s"};
// The comma after "found" keeps this text and SBOMFileFoundButNot apart from SBOMFileFound, which
// has a colon there. In CycloneDX metadata.component describes the subject of the SBOM, so a file
// without it does not say which package it is about.
inline constexpr Loc::TWording SBOMFileFoundButNo{"Engine.SBOMFileFoundButNo",
                                                  "SBOM file found, but no metadata.component: %s"};
inline constexpr Loc::TWording SBOMFileFoundButNot{"Engine.SBOMFileFoundButNot",
                                                   "SBOM file found, but not readable - %s"};
inline constexpr Loc::TWording SBOMFileFound{"Engine.SBOMFileFound", "SBOM file found: %s"};
inline constexpr Loc::TWording TmsbuildYamlNextToThe{"Engine.TmsbuildYamlNextToThe",
                                                     "tmsbuild.yaml next to the SBOM file not readable - %s"};
inline constexpr Loc::TWording VirtualSBOMIgnoredNoMetadata{"Engine.VirtualSBOMIgnoredNoMetadata",
                                                            "Virtual SBOM ignored, no metadata.component: %s"};
inline constexpr Loc::TWording VirtualSBOMNotReadableIgnored{"Engine.VirtualSBOMNotReadableIgnored",
                                                             "Virtual SBOM not readable, ignored: %s - %s"};
inline constexpr Loc::TWording VirtualSBOMFoundByName{"Engine.VirtualSBOMFoundByName",
                                                      "Virtual SBOM found by name: %s"};
inline constexpr Loc::TWording VirtualSBOMFoundByPurl{"Engine.VirtualSBOMFoundByPurl",
                                                      "Virtual SBOM found by PURL: %s"};
inline constexpr Loc::TWording TheVirtualSBOMStatesVersion2{
    "Engine.TheVirtualSBOMStatesVersion2",
    "The virtual SBOM %s states version %s, the folder name of the package has %s (%s). Update the version in the virtual SBOM."};
inline constexpr Loc::TWording PackageDetectionTheCeilingHas{
    "Engine.PackageDetectionTheCeilingHas",
    "Package detection: the ceiling %s has no effect - %s has no value on this computer"};
inline constexpr Loc::TWording PackageDetectionTheCeilingHas2{
    "Engine.PackageDetectionTheCeilingHas2",
    "Package detection: the ceiling %s has no effect - the folder does not exist on this computer"};
inline constexpr Loc::TWording PackageDetectionTheSkippedFolder{
    "Engine.PackageDetectionTheSkippedFolder", "Package detection: the skipped-folder entry %s has no effect"};
inline constexpr Loc::TWording PackageDetectionRulesFrom{"Engine.PackageDetectionRulesFrom",
                                                         "Package detection rules from %s: %s"};
// The letter n in angle brackets is fixed text and not a value; it shows the form of the suffix.
// Within one CycloneDX document each bom-ref has to be unique, so packages with the same purl
// cannot all use one and the same bom-ref.
inline constexpr Loc::TWording SBOMPackagesShareThePurl{
    "Engine.SBOMPackagesShareThePurl", "SBOM: %s packages share the purl %s (%s) - bom-refs made unique with _<n>"};
inline constexpr Loc::TWording PackageListScanCompletePackages{"Engine.PackageListScanCompletePackages",
                                                               "PackageList scan complete: %s packages"};
// The list of units ends where ". The SBOM lists them" begins, so it may hold commas and single
// dots itself. The quotes with three dots in them are fixed text too. The units are not lost: they
// stay in the SBOM, but by name only.
inline constexpr Loc::TWording UnitSFromTheMAP{
    "Engine.UnitSFromTheMAP",
    "%s unit(s) from the MAP file have no source or DCU file in the search or browsing path: %s. The SBOM lists them by name only, without supplier, version or license. If the project file names a unit with a path (in '...'), check that the file is there; otherwise add the folder of its library to the search or browsing path."};
inline constexpr Loc::TWording NewFileSBOMExistsAndIs{"Engine.NewFileSBOMExistsAndIs",
                                                      "NewFile: SBOM exists and is kept: %s"};
// A root that contains the project folder would claim the project's own units for that component.
// The entry is therefore not applied to them; the text restricts it for these units only.
inline constexpr Loc::TWording ComponentEntryContainsTheProject{
    "Engine.ComponentEntryContainsTheProject",
    "Component entry %s contains the project folder %s - it does not apply to the units of the project"};
// A line of PackageNamedAfterNoSkippedFolder fits here too, with "none" at the start of the last
// two values. That text has more fixed characters and comes first. The second value follows the
// closing quote directly, and the last one follows the folder list directly, so both have to bring
// their own separator.
inline constexpr Loc::TWording PackageNamedAfterSkippedFolders{
    "Engine.PackageNamedAfterSkippedFolders", "Package \"%s\"%s named after %s (skipped folders: %s%s)"};
// Numbered placeholders count from 0, so %0:s is the first value and %4:s the fifth. A text
// written with them can name its values in any order or repeat one, as NoSDKSetUpFor does. The
// virtual SBOM stays without effect until its file has the name in the fifth value.
inline constexpr Loc::TWording TheVirtualSBOMMatchesThe{
    "Engine.TheVirtualSBOMMatchesThe",
    "The virtual SBOM %0:s matches the former package name \"%1:s\"; the package is now named \"%2:s\" (%3:s) and does not use it. Rename the file to %4:s and check its name and purl."};
inline constexpr Loc::TWording PackagesCannotList{"Engine.PackagesCannotList", "Packages: cannot list %s (%s)"};
inline constexpr Loc::TWording Component{"Engine.Component", "Component %s: %s"};
inline constexpr Loc::TWording ComponentEntriesInEffect{"Engine.ComponentEntriesInEffect",
                                                        "Component entries in effect: %s"};
// The last value tells why, and the reasons from EntryNoRoot on are worded for this place:
// "Component entry Foo in map.json has no effect - no "root"". The entry is dropped as a whole,
// not only the part that is wrong.
inline constexpr Loc::TWording ComponentEntryInHasNo{"Engine.ComponentEntryInHasNo",
                                                     "Component entry %s in %s has no effect - %s"};
// PackageMapFileIgnored fits this line too, but would give one value with reason and path run
// together. This text holds the reason as fixed words and has the path alone as its value, so it
// comes first.
inline constexpr Loc::TWording PackageMapFileIgnoredNoPackages{"Engine.PackageMapFileIgnoredNoPackages",
                                                               "PackageMap: file ignored - no \"packages\" array: %s"};
inline constexpr Loc::TWording PackageMapFileIgnored{"Engine.PackageMapFileIgnored", "PackageMap: file ignored - %s"};
// The two numbers in parentheses split the first one by the way in which an entry is matched:
// "PackageMap: 7 entries from map.json (5 by name or git remote, 2 by root)".
inline constexpr Loc::TWording PackageMapEntriesFromByName{
    "Engine.PackageMapEntriesFromByName", "PackageMap: %s entries from %s (%s by name or git remote, %s by root)"};
// The version in the anchor SBOM is kept although another one is installed, so here the file wins
// over the computer. In TheVirtualSBOMStatesVersion it is the other way round, and the file loses
// to the component entry.
inline constexpr Loc::TWording TheAnchorSBOMStatesVersion{
    "Engine.TheAnchorSBOMStatesVersion",
    "The anchor SBOM %s states version %s, the installed RAD Studio has %s (%s). The SBOM keeps the version of the anchor. Regenerate the anchor SBOMs so that they match the installed update."};
// The blank before the colon is part of the text. Without it here, the wording would no longer fit
// a line that has it.
inline constexpr Loc::TWording MapfileNotFound{"Engine.MapfileNotFound", "Mapfile not found : %s"};
// The read error leads to an SBOM without linked units. Seen in the SBOM alone, that could not be
// told from a program that links none.
inline constexpr Loc::TWording LoadFromMapCannotReadTheSBOM{
    "Engine.LoadFromMapCannotReadTheSBOM", "LoadFromMap: cannot read %s (%s) - the SBOM lists no linked units"};
// The three texts for loaded modules count different things: files, segments or sections of
// archive members, and totals. Their numbers cannot be compared with each other. An archive member
// is part of a static library and has no file of its own.
inline constexpr Loc::TWording ModulesLoadedIlinkFilesArchive{
    "Engine.ModulesLoadedIlinkFilesArchive",
    "Modules loaded (ilink): %s files, %s archive member segments, %s files not on disk"};
inline constexpr Loc::TWording BuildFileIndexScanningPaths{"Engine.BuildFileIndexScanningPaths",
                                                           "BuildFileIndex: scanning %s paths..."};
inline constexpr Loc::TWording BuildFileIndexIndexedFiles{"Engine.BuildFileIndexIndexedFiles",
                                                          "BuildFileIndex: indexed %s files"};
inline constexpr Loc::TWording ProjectSourceNotReadableUnits{
    "Engine.ProjectSourceNotReadableUnits",
    "Project source not readable: %s - units named with a path in it are searched in the search paths"};
// The third value is a part of the second: 8 units named with a path, 6 of them found, leaves 2
// whose path led nowhere.
inline constexpr Loc::TWording ProjectSourceUnitSNamed{
    "Engine.ProjectSourceUnitSNamed", "Project source %s: %s unit(s) named with a path, %s of them found"};
inline constexpr Loc::TWording BuildFileIndexCannotRead{"Engine.BuildFileIndexCannotRead",
                                                        "BuildFileIndex: cannot read %s (%s)"};
// With 14 literal characters it has the least fixed text of all wordings with this prefix, and it
// comes after all of them in Own. Its one value is the whole remark.
inline constexpr Loc::TWording PathResolver{"Engine.PathResolver", "PathResolver: %s"};
inline constexpr Loc::TWording PathResolverSDKLibraryFoldersUnder{
    "Engine.PathResolverSDKLibraryFoldersUnder", "PathResolver: %s SDK %s - %s library folders under %s"};
inline constexpr Loc::TWording PathResolverEnvOptionsProjNotFound{
    "Engine.PathResolverEnvOptionsProjNotFound", "PathResolver: EnvOptions.proj not found for C++ paths: %s"};
inline constexpr Loc::TWording PathResolverNoIDECPaths{
    "Engine.PathResolverNoIDECPaths", "PathResolver: No IDE C++ paths for platform %s in EnvOptions.proj"};
// Two values follow each other directly after "for ", so the second has to bring its own blank or
// bracket.
inline constexpr Loc::TWording PathResolverIDECPathsFor{"Engine.PathResolverIDECPathsFor",
                                                        "PathResolver: IDE C++ paths for %s%s: %s"};
inline constexpr Loc::TWording PathResolverErrorReadingCPaths{
    "Engine.PathResolverErrorReadingCPaths", "PathResolver: Error reading C++ paths from EnvOptions.proj: %s"};
inline constexpr Loc::TWording PathResolverProjectPathsCbproj{"Engine.PathResolverProjectPathsCbproj",
                                                              "PathResolver: Project paths (.cbproj): %s"};
inline constexpr Loc::TWording PathResolverErrorReadingCbproj{"Engine.PathResolverErrorReadingCbproj",
                                                              "PathResolver: Error reading .cbproj: %s"};
// An unknown configuration does not stop the search for paths. Only the level of that
// configuration is left out, so paths that are set for it alone are missing.
inline constexpr Loc::TWording PathResolverConfigurationNotAmongThe{
    "Engine.PathResolverConfigurationNotAmongThe",
    "PathResolver: configuration \"%s\" not among the BuildConfiguration items of %s - config level skipped"};
inline constexpr Loc::TWording PathResolverErrorReadingFinalOutputDir{"Engine.PathResolverErrorReadingFinalOutputDir",
                                                                      "PathResolver: Error reading FinalOutputDir: %s"};
// Fits each of the "PathResolver: Error reading ..." lines: ".cbproj" or "FinalOutputDir" would
// simply become the first value. PathResolverErrorReadingFrom has 36 literal characters against 30
// here and precedes it as well, or its source would be read as part of the name.
inline constexpr Loc::TWording PathResolverErrorReading{"Engine.PathResolverErrorReading",
                                                        "PathResolver: Error reading %s: %s"};
inline constexpr Loc::TWording PathResolverMainSourceNotReadable{"Engine.PathResolverMainSourceNotReadable",
                                                                 "PathResolver: MainSource not readable - %s"};
inline constexpr Loc::TWording PathResolverTotalPaths{"Engine.PathResolverTotalPaths", "PathResolver: Total paths: %s"};
inline constexpr Loc::TWording PathResolverCannotReadTheUnit{
    "Engine.PathResolverCannotReadTheUnit", "PathResolver: cannot read the unit scope names of %s: %s"};
// Win32 takes the place of the unknown default. If the project is built for another platform, the
// paths that are found afterwards are still those of Win32.
inline constexpr Loc::TWording PathResolverDefaultPlatformNotReadable{
    "Engine.PathResolverDefaultPlatformNotReadable", "PathResolver: default platform not readable, using Win32 - %s"};
inline constexpr Loc::TWording PathResolverTheProjectSourceNamed{
    "Engine.PathResolverTheProjectSourceNamed", "PathResolver: the project source %s named in %s does not exist"};
inline constexpr Loc::TWording PathResolverUnresolvedMacro{"Engine.PathResolverUnresolvedMacro",
                                                           "PathResolver: Unresolved macro: %s"};
// The automatic suffix depends on the installed product version, for which BDS is needed. The
// output name is then formed without a suffix, so it can differ from the name of the file that was
// built.
inline constexpr Loc::TWording PathResolverAutoDllSuffixButBDS{
    "Engine.PathResolverAutoDllSuffixButBDS", "PathResolver: $(Auto) DllSuffix, but BDS not set - suffix ignored"};
inline constexpr Loc::TWording PathResolverCbprojNotFoundFor{"Engine.PathResolverCbprojNotFoundFor",
                                                             "PathResolver: .cbproj not found for output info: %s"};
inline constexpr Loc::TWording PathResolverCbprojOutputIdentity{"Engine.PathResolverCbprojOutputIdentity",
                                                                "PathResolver: .cbproj output identity %s (%s)"};
inline constexpr Loc::TWording PathResolverErrorReadingCbprojOutput{
    "Engine.PathResolverErrorReadingCbprojOutput", "PathResolver: Error reading .cbproj output info: %s"};
inline constexpr Loc::TWording PathResolverDprojNotFoundFor{"Engine.PathResolverDprojNotFoundFor",
                                                            "PathResolver: .dproj not found for output info: %s"};
inline constexpr Loc::TWording PathResolverErrorReadingOutputInfo{"Engine.PathResolverErrorReadingOutputInfo",
                                                                  "PathResolver: Error reading output info: %s"};
// "PathResolver: environment.proj not found: ..." fits here with "environment.proj" as the first
// value, and so does the line of PathResolverEnvOptionsFileNotFound with "EnvOptions file". With
// 26 literal characters against 42 for the environment.proj text, this one comes later in Own.
inline constexpr Loc::TWording PathResolverNotFound{"Engine.PathResolverNotFound", "PathResolver: %s not found: %s"};
inline constexpr Loc::TWording PathResolverEnvironmentProjNotFound{"Engine.PathResolverEnvironmentProjNotFound",
                                                                   "PathResolver: environment.proj not found: %s"};
inline constexpr Loc::TWording PathResolverLoadedMacrosFrom{"Engine.PathResolverLoadedMacrosFrom",
                                                            "PathResolver: Loaded %s macros from %s"};
inline constexpr Loc::TWording PathResolverErrorReadingEnvironmentProj{
    "Engine.PathResolverErrorReadingEnvironmentProj", "PathResolver: Error reading environment.proj: %s"};
inline constexpr Loc::TWording PathResolverErrorReadingFrom{"Engine.PathResolverErrorReadingFrom",
                                                            "PathResolver: Error reading %s from %s: %s"};
// Two sources were tried, the file and the registry, and neither had settings.
// PathResolverEnvOptionsFromRegistry is the milder case, in which the registry filled in for the
// file.
inline constexpr Loc::TWording PathResolverNoIDESettingsFor{
    "Engine.PathResolverNoIDESettingsFor",
    "PathResolver: no IDE settings for %s - neither EnvOptions.proj (%s) nor Library settings of the IDE in the registry"};
inline constexpr Loc::TWording PathResolverEnvOptionsFileNotFound{"Engine.PathResolverEnvOptionsFileNotFound",
                                                                  "PathResolver: EnvOptions file not found: %s"};
inline constexpr Loc::TWording ExternalModulesMetaParseError{"Engine.ExternalModulesMetaParseError",
                                                             "ExternalModules meta parse error (%s): %s"};
// The value can be any remark, such as TdumpNoOutput. PEScannerTDUMPFoundDLLImports shares the 18
// characters of the prefix and adds 18 of its own, so it comes first and reads the number alone.
inline constexpr Loc::TWording PEScannerTDUMP{"Engine.PEScannerTDUMP", "[PEScanner.TDUMP] %s"};
inline constexpr Loc::TWording PEScannerTDUMPFoundDLLImports{"Engine.PEScannerTDUMPFoundDLLImports",
                                                             "[PEScanner.TDUMP] Found %s DLL imports"};
inline constexpr Loc::TWording ELFScannerCannotReadTheFile{"Engine.ELFScannerCannotReadTheFile",
                                                           "[ELFScanner] Cannot read the file signature (%s): %s"};
inline constexpr Loc::TWording PEScannerFileNotFound{"Engine.PEScannerFileNotFound", "[PEScanner] File not found: %s"};
inline constexpr Loc::TWording PEScannerCannotReadTheBuild{"Engine.PEScannerCannotReadTheBuild",
                                                           "[PEScanner] Cannot read the build time of %s: %s"};
// The SDK holds the target system's libraries on the build computer. Without it their names are
// still known from the binary, but there is no file from which a path or a hash could be taken.
inline constexpr Loc::TWording DLLNoLinux64SDKFound{
    "Engine.DLLNoLinux64SDKFound",
    "[DLL] No Linux64 SDK found - the needed libraries are listed without path and hash"};
inline constexpr Loc::TWording ExternalModulesMatched{"Engine.ExternalModulesMatched",
                                                      "[ExternalModules] matched %s -> %s"};
// An unreadable module SBOM does not make the library disappear: it becomes a component of its own
// instead of a part of the module.
inline constexpr Loc::TWording ExternalModulesNotAssignedToIts{
    "Engine.ExternalModulesNotAssignedToIts",
    "[ExternalModules] %s not assigned to %s, its module SBOM is unreadable - listed as its own component: %s"};
// The library is reported but left out of the SBOM, so this line marks a gap. Where there is no
// company name, the value is the text of None, and the line holds "(CompanyName: none)".
inline constexpr Loc::TWording DLLIsInTheOutput{
    "Engine.DLLIsInTheOutput",
    "[DLL] %s is in the output folder, and no External Module SBOM names it - it is not listed in the SBOM (CompanyName: %s). Add an External Module with the SBOM of this DLL, or a virtual SBOM; then it is listed."};
// The last value follows the closing parenthesis directly. IncompleteSeeAbove starts with a blank
// and a dash and so fits there: "Found 12 DLL imports (...) - incomplete, see above". An empty
// value leaves the plain count.
inline constexpr Loc::TWording PEScannerPEMemMapFoundDLLImports{"Engine.PEScannerPEMemMapFoundDLLImports",
                                                                "[PEScanner.PEMemMap] Found %s DLL imports (%s)%s"};
// Has three literal characters, a blank and then ": ", so it fits any line with a blank somewhere
// before a colon and a blank. It stands in Generic, behind Own and the runtime's wordings, and
// before SourceProblem, which fits the same lines but gives two values instead of three.
inline constexpr Loc::TWording ImportProblem{"Engine.ImportProblem", "%s %s: %s"};
// Begins in lower case because it is a reason that stands inside another text. The second value
// lists the platforms that can be read.
inline constexpr Loc::TWording PlatformIsNotSupportedYet{
    "Engine.PlatformIsNotSupportedYet",
    "platform %s is not supported yet - the SBOM generator reads the binaries and MAP files of %s"};
// A reason to write no SBOM rather than one with gaps. TheBinaryDoesNotExist has the same
// consequence for a missing binary, and ResultScanIncomplete is the short text for both.
inline constexpr Loc::TWording TheLibrariesOfCouldNot{
    "Engine.TheLibrariesOfCouldNot",
    "the libraries of %s could not be read completely (%s) - the SBOM would miss libraries the program loads"};
inline constexpr Loc::TWording TheBinaryDoesNotExist{
    "Engine.TheBinaryDoesNotExist",
    "the binary %s does not exist - without it the SBOM would miss the libraries the program loads. Build the project"};
// The second value says how to switch the MAP file on. MapHintLinux and MapHintWindows fit it,
// since they start with a capital and end without a full stop: "... Set "Map file" in the linker
// options (DCC_MapFile) and build again".
inline constexpr Loc::TWording NoMAPFileWithoutIt{
    "Engine.NoMAPFileWithoutIt",
    "no MAP file %s - without it the SBOM would list no units or packages. %s and build again"};
inline constexpr Loc::TWording NoLinkedUnitCouldBe{
    "Engine.NoLinkedUnitCouldBe",
    "no linked unit could be read from the MAP file %s - it is damaged or not a MAP file of the linker. Build again with the MAP option (a full build)"};
// The data folder may now hold a mix of old and new parts. SettingsNotImportedUnchanged promises
// the opposite, so that text may be used only as long as nothing has been written.
inline constexpr Loc::TWording SettingsImportFAILEDPartsMay{
    "Engine.SettingsImportFAILEDPartsMay", "Settings import FAILED, parts may be imported already: %s"};
// SettingsNotExported fits this line too, with "no target" as its value, and therefore comes later
// in Own. SettingsExportError begins alike but needs a " - " in the line.
inline constexpr Loc::TWording SettingsNOTExportedNoTarget{"Engine.SettingsNOTExportedNoTarget",
                                                           "Settings NOT exported: no target"};
inline constexpr Loc::TWording SettingsNOTImportedNoPackage{"Engine.SettingsNOTImportedNoPackage",
                                                            "Settings NOT imported: no package"};
// Would read "no package" in the line of SettingsNOTImportedNoPackage as its value, so it stands
// behind that text. It leaves open whether the data folder was changed.
inline constexpr Loc::TWording SettingsNOTImported{"Engine.SettingsNOTImported", "Settings NOT imported: %s"};
inline constexpr Loc::TWording SBOMValidateFileFileNotFound{"Engine.SBOMValidateFileFileNotFound",
                                                            "SBOM_ValidateFile: file not found: %s"};
inline constexpr Loc::TWording NoBDSRootTheSDK{"Engine.NoBDSRootTheSDK", "no BDS root - the %s SDK cannot be located"};
inline constexpr Loc::TWording NoPlatformSDKsSetUp{"Engine.NoPlatformSDKsSetUp", "no platform SDKs set up (HKCU\\%s)"};
// Value 0 occurs twice, so for Linux64 the line begins "no SDK set up for Linux64" and ends with
// "Default_Linux64)". There are two values, not three. The doubled backslash in the source is a
// single one in the text.
inline constexpr Loc::TWording NoSDKSetUpFor{"Engine.NoSDKSetUpFor",
                                             "no SDK set up for %0:s (HKCU\\%1:s, Default_%0:s)"};
// One link of a chain with the two texts before it and the one after: no SDKs at all, none for the
// platform, one named but without a key, and one whose folder is missing. The text shows where the
// search for the SDK ended.
inline constexpr Loc::TWording SDKIsNamedForBut{"Engine.SDKIsNamedForBut",
                                                "SDK %s is named for %s but has no key under HKCU\\%s"};
inline constexpr Loc::TWording SystemRootOfSDKDoesNot{"Engine.SystemRootOfSDKDoesNot",
                                                      "SystemRoot of SDK %s does not exist: %s"};
inline constexpr Loc::TWording FoundNeededLibrariesELF64{"Engine.FoundNeededLibrariesELF64",
                                                         "Found %s needed libraries (ELF64 %s)"};
inline constexpr Loc::TWording FileTooSmallForAn{"Engine.FileTooSmallForAn",
                                                 "File too small for an ELF64 header (%s bytes)"};
inline constexpr Loc::TWording NoELFSignature{"Engine.NoELFSignature", "No ELF signature"};
// An ELF file states its class in one byte of the header, 1 for 32-bit and 2 for 64-bit files. The
// two differ in the size and order of their fields, so the ELF64 layout cannot be applied to an
// ELF32 file.
inline constexpr Loc::TWording ELFClassIsNotSupported{"Engine.ELFClassIsNotSupported",
                                                      "ELF class %s is not supported - only ELF64"};
// The encoding byte is 1 for little endian and 2 for big endian. Read the wrong way round, the
// offsets and counts in the headers would be false.
inline constexpr Loc::TWording ELFDataEncodingIsNot{"Engine.ELFDataEncodingIsNot",
                                                    "ELF data encoding %s is not supported - only little endian"};
// With 65535 or more program headers an ELF file stores the mark PN_XNUM, $FFFF, in the header's
// count field and the true count in the first section header. The mark must not be taken for a
// count.
inline constexpr Loc::TWording ProgramHeaderCountIsStored{
    "Engine.ProgramHeaderCountIsStored",
    "Program header count is stored in the section headers (PN_XNUM) - not supported"};
// The entry size is the step from one program header to the next. An ELF64 entry has 56 bytes;
// with a smaller step its fields would run into the entry that follows, so the first value has to
// reach the second.
inline constexpr Loc::TWording ProgramHeaderEntrySizeIs{"Engine.ProgramHeaderEntrySizeIs",
                                                        "Program header entry size %s is smaller than %s"};
inline constexpr Loc::TWording ProgramHeadersMoreThanAre{"Engine.ProgramHeadersMoreThanAre",
                                                         "%s program headers - more than %s are not read"};
// An ELF file stores a needed library as an offset into the string table, not as a name. Without
// DT_STRTAB the libraries can be counted, as the value shows, but not named.
inline constexpr Loc::TWording NeededLibrariesButNoString{"Engine.NeededLibrariesButNoString",
                                                          "%s needed libraries, but no string table (DT_STRTAB)"};
// The second value is the end of the sentence. OutsideStringTable and NotReadable are worded for
// it: "Needed library name at string offset 512 lies outside the string table".
inline constexpr Loc::TWording NeededLibraryNameAtString{"Engine.NeededLibraryNameAtString",
                                                         "Needed library name at string offset %s %s"};
inline constexpr Loc::TWording CreateFileFailedWin32Error{"Engine.CreateFileFailedWin32Error",
                                                          "CreateFile failed (Win32 error %s)"};
inline constexpr Loc::TWording ReadingTheImportTablesFailed{"Engine.ReadingTheImportTablesFailed",
                                                            "Reading the import tables failed (%s)"};
inline constexpr Loc::TWording SBOMDataFolderSetForThisRun{"Engine.SBOMDataFolderSetForThisRun",
                                                           "SBOM data folder: %s (set for this run)"};
// A raw string, because the registry path holds backslashes. The text itself ends with a closing
// parenthesis, and the next one, directly before the quote, ends the literal; both are needed.
inline constexpr Loc::TWording BDSRootNotFound{
    "Engine.BDSRootNotFound",
    R"(BDS root not found (no usable BDS environment variable, no RootDir under HKCU or HKLM\Software\Embarcadero\BDS))"};
// The first value is a prefix that brings its own separator. The second is the platform that is
// used, so the line also tells for which platform the SBOM is made.
inline constexpr Loc::TWording NoPlatformGiven{"Engine.NoPlatformGiven",
                                               "%sno platform given - using the project's default platform %s"};
inline constexpr Loc::TWording ModulesLoadedLld{
    "Engine.ModulesLoadedLld",
    "Modules loaded (ld.lld map): %s total, %s not found, %s archive member sections skipped%s"};
inline constexpr Loc::TWording ModulesLoaded{"Engine.ModulesLoaded", "Modules loaded: %s total, %s not found%s"};
// Starts with its own comma, so it can follow a value directly, as at the end of ModulesLoaded:
// "Modules loaded: 120 total, 3 not found, 2 via their path in the project source". Left out, it
// leaves no gap behind.
inline constexpr Loc::TWording ModulesViaProjectSource{"Engine.ModulesViaProjectSource",
                                                       ", %s via their path in the project source"};
// Not a failure. The program headers tell the loader what to map, and a file without them names no
// library to load. NoDynamicSegment and NoNeededLibraries are the same finding at later steps.
inline constexpr Loc::TWording NoProgramHeaders{"Engine.NoProgramHeaders",
                                                "No program headers - the file needs no libraries at run time"};
// The dollar sign marks a hexadecimal number, while the header's index stands without it: offset
// $40 is byte 64, which is the first byte behind an ELF64 file header.
inline constexpr Loc::TWording ProgramHeaderOutside{"Engine.ProgramHeaderOutside",
                                                    "Program header %s at offset $%s lies outside the file"};
inline constexpr Loc::TWording NoDynamicSegment{"Engine.NoDynamicSegment",
                                                "No dynamic segment - a statically linked file needs no libraries"};
inline constexpr Loc::TWording DynamicSegmentUnreadable{"Engine.DynamicSegmentUnreadable",
                                                        "Dynamic segment at offset $%s is not readable"};
// One text for two reasons, a segment that ends beyond the file and one that is too large. A
// segment of 512 bytes at offset $2E0 ends at $4E0, so the file has to reach at least that far.
inline constexpr Loc::TWording DynamicSegmentOutside{
    "Engine.DynamicSegmentOutside", "Dynamic segment at offset $%s (%s bytes) lies outside the file or is too large"};
inline constexpr Loc::TWording NoNeededLibraries{"Engine.NoNeededLibraries", "No needed libraries (ELF64 %s)"};
// The dynamic segment gives the string table by its address in memory, so a segment has to be
// found that maps this address to bytes in the file. This text means that none does.
// StringTableUnreadable comes a step later and therefore speaks of a file offset.
inline constexpr Loc::TWording StringTableInNoSegment{"Engine.StringTableInNoSegment",
                                                      "String table at address $%s lies in no segment with file data"};
inline constexpr Loc::TWording StringTableUnreadable{"Engine.StringTableUnreadable",
                                                     "String table at offset $%s is not readable"};
// The value is a whole sentence without its full stop, which the text adds. MapOfAnotherBuild ends
// in the right way for it: "... they belong to different builds. Build again ...".
inline constexpr Loc::TWording MapStale{"Engine.MapStale", "%s. Build again with the MAP option (a full build)"};
inline constexpr Loc::TWording ProjectFileNotFound{"Engine.ProjectFileNotFound", "%sProject file not found: %s"};
// The project is refused as a whole, and ResultProjectTypeUnsupported is the short form. The
// PathResolver texts about .cbproj files concern only the reading of paths and output names.
inline constexpr Loc::TWording CppProjectUnsupported{
    "Engine.CppProjectUnsupported",
    "%sC++Builder projects (.cbproj) are not supported yet - classification and packages for C++ are pending: %s"};
inline constexpr Loc::TWording SettingsNotImportedUnchanged{"Engine.SettingsNotImportedUnchanged",
                                                            "Settings NOT imported, the data folder is unchanged: %s"};
inline constexpr Loc::TWording SettingsNotExported{"Engine.SettingsNotExported", "Settings NOT exported: %s"};
inline constexpr Loc::TWording ValidateUnknownProfile{"Engine.ValidateUnknownProfile",
                                                      "SBOM_ValidateFile: unknown profile \"%s\""};
// ValidationError has the same beginning and two values parted by " - ". It fits fewer lines and
// comes first in Own; this text takes the others, with the whole message as its value.
inline constexpr Loc::TWording ValidationFailed{"Engine.ValidationFailed", "SBOM_ValidateFile failed: %s"};
inline constexpr Loc::TWording ReportUnknownProfile{"Engine.ReportUnknownProfile",
                                                    "SBOM_GenerateReport: unknown profile \"%s\""};
inline constexpr Loc::TWording IdePaths{"Engine.IdePaths", "PathResolver: IDE paths for %s: %s (%s)"};
inline constexpr Loc::TWording IdeBrowsingPaths{"Engine.IdeBrowsingPaths",
                                                "PathResolver: IDE browsing paths for %s: %s (%s)"};
inline constexpr Loc::TWording ProjectPaths{"Engine.ProjectPaths", "PathResolver: Project paths: %s"};
inline constexpr Loc::TWording ProjectBrowsingPaths{"Engine.ProjectBrowsingPaths",
                                                    "PathResolver: Project browsing paths: %s"};
// Here "none" is fixed text. As a value of PackageNamedAfterSkippedFolders it would run together
// with the one that follows it directly, and the word could not be told apart again.
inline constexpr Loc::TWording PackageNamedAfterNoSkippedFolder{
    "Engine.PackageNamedAfterNoSkippedFolder", "Package \"%s\"%s named after %s (skipped folders: none%s%s)"};
// The first number is broken down by kind in the parentheses: "12 skipped-folder entries (8 names,
// 3 patterns, 1 regular expressions), 2 ceiling(s)". The last value follows directly and has to
// bring its own separator.
inline constexpr Loc::TWording DetectionRulesSummary{
    "Engine.DetectionRulesSummary",
    "%s skipped-folder entries (%s names, %s patterns, %s regular expressions), %s ceiling(s)%s"};
inline constexpr Loc::TWording BdsFromEnvironment{"Engine.BdsFromEnvironment", "environment variable BDS"};
// Six values. Both times have to be given in UTC, or the difference would be wrong by the time
// zone: a MAP file from 10:00:00 and a binary built at 10:05:00 are 300 s apart. The fifth value
// tells where the binary's time comes from, as LinkTimeInHeader or FileTime does.
inline constexpr Loc::TWording MapOfAnotherBuild{
    "Engine.MapOfAnotherBuild",
    "the MAP file %s is from %s UTC, the binary %s was built at %s UTC (%s) - %s s apart, they belong to different builds"};
// The link time is stored inside the binary and stays the same when the file is copied. The time
// that FileTime stands for belongs to the file and can change when the file is written again, so
// the two are not equally strong evidence.
inline constexpr Loc::TWording LinkTimeInHeader{"Engine.LinkTimeInHeader", "link time in the PE header"};
inline constexpr Loc::TWording FileTime{"Engine.FileTime", "file time"};
// Windows allows no control character in a file name, so such a path cannot lead to a file. As
// with UnitPathMissing and UnitTwoPaths, the unit is not given up but looked for in the search
// paths.
inline constexpr Loc::TWording UnitPathInvalid{
    "Engine.UnitPathInvalid",
    "The project source %s names unit %s with the path '%s', which is not valid (it holds a control character) - the unit is searched in the search paths"};
// The third value is the place as the project source names it, the fourth is what was looked for
// and does not exist, for example 'lib\A.pas' and C:\Proj\lib\A.pas.
inline constexpr Loc::TWording UnitPathMissing{
    "Engine.UnitPathMissing",
    "The project source %s names unit %s in '%s', but %s does not exist - the unit is searched in the search paths"};
// Nothing ranks one of the two paths above the other, so both are dropped and the line shows both.
inline constexpr Loc::TWording UnitTwoPaths{
    "Engine.UnitTwoPaths",
    "The project source %s names unit %s with two paths (%s, %s) - neither is used, the unit is searched in the search paths"};
// The first value is a prefix that may be empty, so this wording also fits "user info and query
// removed from the URL at ..." and would read "user info and " as the prefix.
// UrlUserInfoAndQueryRemoved therefore has to come before it in Own.
inline constexpr Loc::TWording UrlQueryRemoved{"Engine.UrlQueryRemoved", "%squery removed from the URL at %s"};
inline constexpr Loc::TWording UrlUserInfoRemoved{"Engine.UrlUserInfoRemoved",
                                                  "%suser info removed from the URL at %s"};
inline constexpr Loc::TWording UrlUserInfoAndQueryRemoved{"Engine.UrlUserInfoAndQueryRemoved",
                                                          "%suser info and query removed from the URL at %s"};
inline constexpr Loc::TWording RemoteOf{"Engine.RemoteOf", "the remote of %s"};
inline constexpr Loc::TWording MapHintLinux{
    "Engine.MapHintLinux", "Add -G to \"Additional options to pass to the compiler\" (DCC_AdditionalSwitches)"};
inline constexpr Loc::TWording MapHintWindows{"Engine.MapHintWindows",
                                              "Set \"Map file\" in the linker options (DCC_MapFile)"};
// The run goes on, but its result can be poorer than on the developer's computer. The line
// therefore names both files to copy and the option that passes one of them. What stands in angle
// brackets is fixed text.
inline constexpr Loc::TWording PathResolverEnvOptionsFromRegistry{
    "Engine.PathResolverEnvOptionsFromRegistry",
    "PathResolver: EnvOptions.proj not found (%s), the IDE paths come from the registry (%s). They can lack libraries the IDE of the developer knows, and the SBOM then lacks their packages. For the result of the developer machine copy EnvOptions.proj and environment.proj of the developer account (%s) and pass the EnvOptions.proj (kelmsbom: -envoptions=<file>)."};

// What an export logs when its body throws, with the error's class and message.
inline constexpr Loc::TWording GenerationFailed{"Engine.GenerationFailed", "SBOM_GenerateFromProject: %s - %s"};
inline constexpr Loc::TWording ValidationError{"Engine.ValidationError", "SBOM_ValidateFile failed: %s - %s"};
inline constexpr Loc::TWording ReportError{"Engine.ReportError", "SBOM_GenerateReport: %s - %s"};
inline constexpr Loc::TWording SpdxError{"Engine.SpdxError", "SPDX NOT written: %s - %s"};
inline constexpr Loc::TWording SettingsExportError{"Engine.SettingsExportError", "Settings NOT exported: %s - %s"};
inline constexpr Loc::TWording SettingsImportError{"Engine.SettingsImportError", "Settings import FAILED: %s - %s"};
inline constexpr Loc::TWording DataFolderError{"Engine.DataFolderError", "Data folder NOT set: %s - %s"};
// Four general texts say that something is no JSON object: this one, IsNotAJsonObject,
// IsNoJsonObject and ContainsNoJsonObject. They differ in their words and in the place of the
// value, so one cannot stand in for another without leaving lines that no longer fit.
inline constexpr Loc::TWording NotAJsonObject{"Engine.NotAJsonObject", "not a JSON object: %s"};

// Why a Windows program's imports could not be read, all or in part.
inline constexpr Loc::TWording PeTooSmall{"Engine.PeTooSmall", "File too small for a DOS header (%s bytes)"};
// A PE file begins with the letters MZ, which give $5A4D when read as a little-endian word. The
// line shows the word that was found beside the expected one, and the size in plain decimal
// digits.
inline constexpr Loc::TWording PeDosSignature{"Engine.PeDosSignature",
                                              "Invalid DOS signature ($%s, expected $%s), file %s bytes"};
// The field _lfanew of the DOS header tells where the PE header starts. The offset comes from the
// file itself, so it has to be compared with the file's size before it is followed.
inline constexpr Loc::TWording PeHeaderOutside{"Engine.PeHeaderOutside",
                                               "PE header offset $%s outside the file (%s bytes)"};
// The four bytes at _lfanew have to be the letters PE and two zero bytes, which is $00004550 as a
// little-endian number.
inline constexpr Loc::TWording PeSignature{"Engine.PeSignature", "Invalid PE signature ($%s at _lfanew $%s)"};
// The magic is $10B for PE32 and $20B for PE32+. The two layouts place the data directories at
// different offsets, so with any other value the import tables cannot be located.
inline constexpr Loc::TWording PeMagic{"Engine.PeMagic", "Unknown OptionalHeader magic $%s - no imports read"};
// A section header has 40 bytes, so 5 entries at offset $188 need the file up to $250. The table
// is what turns an RVA into a file offset; without it the import tables cannot be found.
inline constexpr Loc::TWording PeSectionsOutside{
    "Engine.PeSectionsOutside", "Section table (%s entries at offset $%s) outside the file (%s bytes)"};
// This count tells how many DataDirectory entries the header really has. It can be lower than the
// usual 16, so it has to be read before an entry is taken from the directory.
inline constexpr Loc::TWording PeDirectoryCountOutside{"Engine.PeDirectoryCountOutside",
                                                       "DataDirectory count at offset $%s outside the file (%s bytes)"};
// An entry has 8 bytes, an RVA and a size. Entry 1 is the import table and entry 13 the delay
// import table.
inline constexpr Loc::TWording PeDirectoryOutside{"Engine.PeDirectoryOutside",
                                                  "DataDirectory entry %s at offset $%s outside the file (%s bytes)"};
inline constexpr Loc::TWording ImportTable{"Engine.ImportTable", "Import table"};
// Like ImportTable it is the first value of the texts below: "Delay import table at RVA $5000 lies
// in no section with file data". Libraries that are loaded only at the first call into them stand
// in this second table, so a complete list needs both.
inline constexpr Loc::TWording DelayImportTable{"Engine.DelayImportTable", "Delay import table"};
// A section can be larger in memory than in the file. An RVA in that extra part, or in no section
// at all, has no bytes that could be read.
inline constexpr Loc::TWording ImportTableInNoSection{"Engine.ImportTableInNoSection",
                                                      "%s at RVA $%s lies in no section with file data"};
// The table has no count of its own; an entry of zeros ends it. If the section ends first, that
// mark is missing, and the second number tells how many entries came before.
inline constexpr Loc::TWording ImportTableRunsPast{"Engine.ImportTableRunsPast",
                                                   "%s at RVA $%s runs past its section after %s entries"};
// The limit ends the walk through a table whose end mark does not come. The entries beyond it are
// not read, so the list of libraries may be incomplete.
inline constexpr Loc::TWording ImportTableTooLong{"Engine.ImportTableTooLong",
                                                  "%s at RVA $%s has more than %s entries - the rest is ignored"};
inline constexpr Loc::TWording ImportNameUnreadable{"Engine.ImportNameUnreadable",
                                                    "%s entry %s: DLL name at RVA $%s is not readable"};
/// ImportProblem with a problem that holds ": " itself, which that wording would cut there.
inline constexpr Loc::TWording ImportProblemNameUnreadable{"Engine.ImportProblemNameUnreadable",
                                                           "%s %s entry %s: DLL name at RVA $%s is not readable: %s"};
// ImportProblem would fit this line too, but if the value in the parentheses holds ": ", it would
// cut the line there. The fixed words before the parenthesis and the "): " behind it keep that
// value whole.
inline constexpr Loc::TWording ImportProblemReadingFailed{"Engine.ImportProblemReadingFailed",
                                                          "%s Reading the import tables failed (%s): %s"};
// CreateFileFailedWin32Error belongs to the step before: here the file was opened, but no mapping
// could be made of it. Windows refuses to map an empty file, for example, with error 1006.
inline constexpr Loc::TWording FileMappingFailed{"Engine.FileMappingFailed",
                                                 "CreateFileMapping failed (Win32 error %s)"};
inline constexpr Loc::TWording IncompleteSeeAbove{"Engine.IncompleteSeeAbove", " - incomplete, see above"};

// Why a settings package is refused or cannot be written.
inline constexpr Loc::TWording PackageNeitherFolderNorZip{"Engine.PackageNeitherFolderNorZip",
                                                          "%s is neither a folder nor a ZIP file"};
// Three values between colons and quotes. SourceProblem would cut only the package's name off the
// front, but it is reached only when no text in Own fits.
inline constexpr Loc::TWording PackageFileUnreadable{"Engine.PackageFileUnreadable",
                                                     "%s: file \"%s\" cannot be read: %s"};
// One MiB has 1048576 bytes, so a limit of 64 would mean 67108864 bytes. The text speaks of what
// the package holds, not of the size of a ZIP file.
inline constexpr Loc::TWording PackageTooLarge{"Engine.PackageTooLarge", "%s holds more than %s MiB"};
inline constexpr Loc::TWording PackageHasNoManifest{"Engine.PackageHasNoManifest", "%s has no manifest.json"};
inline constexpr Loc::TWording PackageManifestNoObject{"Engine.PackageManifestNoObject",
                                                       "manifest.json in %s is no JSON object"};
// Without a version there is nothing to compare. If there is one that does not suit,
// PackageFormatVersion shows it beside the one that can be read.
inline constexpr Loc::TWording PackageNoFormatVersion{"Engine.PackageNoFormatVersion", "%s names no format version"};
inline constexpr Loc::TWording PackageFormatVersion{"Engine.PackageFormatVersion",
                                                    "%s has format version %s; this version reads %s"};
// One entry of the list is empty here, while PackageNamesNoPart means that the package names no
// part at all.
inline constexpr Loc::TWording PackagePartEntryEmpty{"Engine.PackagePartEntryEmpty",
                                                     "%s: an entry of \"parts\" names no part"};
inline constexpr Loc::TWording PackageNamesNoPart{"Engine.PackageNamesNoPart", "%s names no part"};
inline constexpr Loc::TWording PackageFileEntryNoObject{"Engine.PackageFileEntryNoObject",
                                                        "%s: an entry of \"files\" is no object"};
// The reverse of PackageFileMissing: there a file is named but absent, here a file is named that
// none of the package's parts accounts for.
inline constexpr Loc::TWording PackageFileForeign{"Engine.PackageFileForeign",
                                                  "%s: file \"%s\" does not belong to its parts"};
inline constexpr Loc::TWording PackageFileMissing{"Engine.PackageFileMissing", "%s: file \"%s\" is missing"};
// The file differs from the one whose checksum was recorded. The comparison does not tell which of
// the two is the right one, so the package is refused.
inline constexpr Loc::TWording PackageChecksumMismatch{"Engine.PackageChecksumMismatch",
                                                       "%s: checksum of \"%s\" does not match"};
inline constexpr Loc::TWording PackageFileNoObject{"Engine.PackageFileNoObject", "%s: \"%s\" is no JSON object"};
// The package can be valid and still lack a part that was asked for. That makes this a different
// case from the texts about a damaged package.
inline constexpr Loc::TWording PackageLacksParts{"Engine.PackageLacksParts",
                                                 "The package %s does not contain the part(s) %s"};
inline constexpr Loc::TWording UnknownSettingsPart{"Engine.UnknownSettingsPart", "unknown part \"%s\" (known: %s)"};
// The known modes are fixed words here, so a third mode has to be added to this text as well as
// beside ModeReplace and ModeMerge. UnknownSettingsPart takes its list as a value and needs no
// such change.
inline constexpr Loc::TWording UnknownImportMode{"Engine.UnknownImportMode",
                                                 "unknown import mode \"%s\" (known: replace, merge)"};
// With 14, 15 and 16 literal characters the texts for read, write and delete stand in Own in the
// reverse order, delete first. The reason comes last and runs to the end of the line.
inline constexpr Loc::TWording CannotRead{"Engine.CannotRead", "Cannot read %s: %s"};
inline constexpr Loc::TWording CannotWrite{"Engine.CannotWrite", "Cannot write %s: %s"};
inline constexpr Loc::TWording CannotDelete{"Engine.CannotDelete", "Cannot delete %s: %s"};
// The export reads the data folder, so a package written there would end up among its own sources.
inline constexpr Loc::TWording TargetIsDataFolder{"Engine.TargetIsDataFolder",
                                                  "The target %s is the data folder itself"};

// The parts of a settings package by the names that packages store and that "-parts" takes, and the import modes.
inline constexpr Loc::TWording PartDetection{"Engine.PartDetection", "detection"};
// These words are data and not only display. If the English text changes, packages and command
// lines that hold the old word name an unknown part.
inline constexpr Loc::TWording PartLists{"Engine.PartLists", "lists"};
inline constexpr Loc::TWording PartDefaults{"Engine.PartDefaults", "defaults"};
inline constexpr Loc::TWording PartScanner{"Engine.PartScanner", "scanner"};
inline constexpr Loc::TWording PartPackageMap{"Engine.PartPackageMap", "packagemap"};
inline constexpr Loc::TWording PartVirtualSboms{"Engine.PartVirtualSboms", "virtualsboms"};
inline constexpr Loc::TWording PartExternalModules{"Engine.PartExternalModules", "externalmodules"};
inline constexpr Loc::TWording ModeReplace{"Engine.ModeReplace", "replace"};
inline constexpr Loc::TWording ModeMerge{"Engine.ModeMerge", "merge"};

// What an import did to one part.
inline constexpr Loc::TWording Unchanged{"Engine.Unchanged", "unchanged"};
// A part that the package lacks can be left as it is, which this text reports, or removed, which
// RemovedThePackageHasNone reports. For the data folder that is the difference between keeping and
// losing the part.
inline constexpr Loc::TWording UnchangedThePackageHasNone{"Engine.UnchangedThePackageHasNone",
                                                          "unchanged, the package has none"};
inline constexpr Loc::TWording ReplacedByThePackage{"Engine.ReplacedByThePackage", "replaced by the package"};
inline constexpr Loc::TWording RemovedThePackageHasNone{"Engine.RemovedThePackageHasNone",
                                                        "removed, the package has none"};
// MemberReplaced fits "3 added, 2 replaced" as well and would read "3 added, 2" as a name. This
// text has 17 literal characters against 9 and comes first. In the same way AddedReplacedRemoved
// and ListAddedRemoved have to precede MemberRemoved.
inline constexpr Loc::TWording AddedReplaced{"Engine.AddedReplaced", "%s added, %s replaced"};
inline constexpr Loc::TWording AddedReplacedRemoved{"Engine.AddedReplacedRemoved", "%s added, %s replaced, %s removed"};
// The first value names the list, the other two are counts: "names: 2 added, 1 removed".
inline constexpr Loc::TWording ListAddedRemoved{"Engine.ListAddedRemoved", "%s: %s added, %s removed"};
inline constexpr Loc::TWording MemberAdded{"Engine.MemberAdded", "%s added"};
inline constexpr Loc::TWording MemberRemoved{"Engine.MemberRemoved", "%s removed"};
inline constexpr Loc::TWording MemberReplaced{"Engine.MemberReplaced", "%s replaced"};

// Why a vulnerability of the VEX source affects no component.
inline constexpr Loc::TWording VexNoAffects{"Engine.VexNoAffects", "the vulnerability has no affects"};
inline constexpr Loc::TWording VexEntryNoObject{"Engine.VexEntryNoObject", "the entry is no JSON object"};
inline constexpr Loc::TWording VexAffectsEntryNoObject{"Engine.VexAffectsEntryNoObject",
                                                       "an entry in affects is no JSON object"};
inline constexpr Loc::TWording VexAffectsEntryNoRef{"Engine.VexAffectsEntryNoRef", "an entry in affects has no ref"};
// In CycloneDX a ref in affects points to a component by its bom-ref. Here there may be refs, but
// none leads to a component of this SBOM; VexAffectsEntryNoRef is the case in which an entry has
// none.
inline constexpr Loc::TWording VexAffectsNoComponent{"Engine.VexAffectsNoComponent",
                                                     "affects names no component of the SBOM"};

// Joints of texts that were put together: each side is looked up on its own. They come last, so they cut only a
// text that no other wording takes whole.
inline constexpr Loc::TWording SourceProblem{"Engine.SourceProblem", "%s: %s"};
// "2 added, 1 replaced" holds ", " too but is not cut here, because AddedReplaced in Own takes it
// whole before Generic is reached.
inline constexpr Loc::TWording ListItems{"Engine.ListItems", "%s, %s"};
inline constexpr Loc::TWording ListItemsSemicolon{"Engine.ListItemsSemicolon", "%s; %s"};

// What a result code of the engine means.
inline constexpr Loc::TWording ResultDone{"Engine.ResultDone", "SBOM written"};
// The texts for result codes are short and have no values. The path stands in the log line that
// goes with it, here ProjectFileNotFound.
inline constexpr Loc::TWording ResultFileNotFound{"Engine.ResultFileNotFound", "project file not found"};
inline constexpr Loc::TWording ResultNoMapFile{"Engine.ResultNoMapFile", "no MAP file"};
inline constexpr Loc::TWording ResultEngineError{"Engine.ResultEngineError", "error in the SBOM engine"};
inline constexpr Loc::TWording ResultInvalidArguments{"Engine.ResultInvalidArguments", "invalid arguments"};
inline constexpr Loc::TWording ResultNoReportWriter{"Engine.ResultNoReportWriter", "PDF report not generated"};
inline constexpr Loc::TWording ResultProjectTypeUnsupported{"Engine.ResultProjectTypeUnsupported",
                                                            "project type not supported yet"};
inline constexpr Loc::TWording ResultGenerationDisabled{"Engine.ResultGenerationDisabled",
                                                        "SBOM generation is disabled in the saved .dproj"};
inline constexpr Loc::TWording ResultSbomNotWritten{"Engine.ResultSbomNotWritten", "SBOM file could not be written"};
inline constexpr Loc::TWording ResultPlatformUnsupported{"Engine.ResultPlatformUnsupported", "platform not supported"};
// The short form of MapOfAnotherBuild. The MAP file is there, in contrast to ResultNoMapFile, and
// its contents are not the problem, in contrast to ResultMapUnreadable.
inline constexpr Loc::TWording ResultMapFileStale{"Engine.ResultMapFileStale", "MAP file belongs to another build"};
inline constexpr Loc::TWording ResultScanIncomplete{"Engine.ResultScanIncomplete",
                                                    "binary missing or its libraries not read completely"};
inline constexpr Loc::TWording ResultSettingsInvalid{"Engine.ResultSettingsInvalid", "settings package invalid"};
// Concerns the reading and writing of files, while ResultSettingsInvalid concerns what the package
// contains.
inline constexpr Loc::TWording ResultSettingsFailed{"Engine.ResultSettingsFailed",
                                                    "settings could not be read or written"};
inline constexpr Loc::TWording ResultMapUnreadable{"Engine.ResultMapUnreadable",
                                                   "no linked unit could be read from the MAP file"};
inline constexpr Loc::TWording ResultUnknown{"Engine.ResultUnknown", "unknown result"};
// Engine and caller rely on the same numbers, those of TLogLevel among them, so they must not work
// together with different interfaces. NoContractExport fits as the first value for an engine that
// states none: "engine interface none (built before the check existed), expected 3".
inline constexpr Loc::TWording EngineMismatch{
    "Engine.EngineMismatch",
    "the SBOM engine does not match - engine interface %s, expected %s. Engine, plugin and command line tools are built and installed together: rebuild and reload them (or run the setup again)"};
inline constexpr Loc::TWording NoContractExport{"Engine.NoContractExport", "none (built before the check existed)"};

// Why a file, a report or a VEX document could not be used.
inline constexpr Loc::TWording SbomFileNotFound{"Engine.SbomFileNotFound", "SBOM file not found: %s"};
inline constexpr Loc::TWording IsNotAJsonObject{"Engine.IsNotAJsonObject", "%s is not a JSON object"};
// Fits "the entry is no JSON object" as well and would take "the entry" for its value.
// VexEntryNoObject, VexAffectsEntryNoObject, PackageManifestNoObject and PackageFileNoObject have
// the same ending and more fixed text, so they come before it in Own.
inline constexpr Loc::TWording IsNoJsonObject{"Engine.IsNoJsonObject", "%s is no JSON object"};
inline constexpr Loc::TWording ContainsNoJsonObject{"Engine.ContainsNoJsonObject", "%s contains no JSON object"};
inline constexpr Loc::TWording UnknownValidationProfile{"Engine.UnknownValidationProfile",
                                                        "unknown validation profile \"%s\""};
// If the report were given the SBOM's own path, writing it would destroy the file that it
// describes. The report is refused and the SBOM stays.
inline constexpr Loc::TWording ReportWouldReplaceSbom{
    "Engine.ReportWouldReplaceSbom", "the report would replace the SBOM %s - name another output file"};
// A CycloneDX BOM-Link is built from the serial number and the version of the SBOM that it points
// to. Without a serial number the link has no target, so no document can refer to this SBOM.
inline constexpr Loc::TWording VexNoSerialNumber{"Engine.VexNoSerialNumber",
                                                 "the SBOM has no usable serialNumber, so no BOM-Link can refer to it"};
inline constexpr Loc::TWording VexNoVulnerabilities{"Engine.VexNoVulnerabilities",
                                                    "the VEX file has no array \"vulnerabilities\""};
inline constexpr Loc::TWording NoVexFile{"Engine.NoVexFile", "there is no VEX file %s"};
inline constexpr Loc::TWording VexFileUnusable{"Engine.VexFileUnusable", "the VEX file could not be used"};
inline constexpr Loc::TWording SpdxNoMainComponent{
    "Engine.SpdxNoMainComponent",
    "the SBOM has no metadata.component - SPDX needs the described package as root element"};
inline constexpr Loc::TWording NoProgramDataFolder{"Engine.NoProgramDataFolder",
                                                   "The ProgramData folder of this machine could not be determined."};
// The file is not overwritten, so nothing in it is lost, but nothing new gets into it either until
// it holds a JSON object again.
inline constexpr Loc::TWording PackageMapNoObject{"Engine.PackageMapNoObject",
                                                  "%s holds no JSON object and is left as it is"};
// The limit counts bytes and not characters: in UTF-8 a name of 10 letters, two of them umlauts,
// takes 12 bytes.
inline constexpr Loc::TWording ModuleNameTooLong{"Engine.ModuleNameTooLong", "a module name is longer than %s bytes"};
inline constexpr Loc::TWording CannotReplaceFile{"Engine.CannotReplaceFile", "Cannot replace %s: %s (Win32 error %s)"};
// Flushing makes Windows pass its cached data on to the disk. Before that, a file can look
// complete and still lose its contents in a power failure, so a failed flush has to count as a
// failed write.
inline constexpr Loc::TWording CannotFlushFile{"Engine.CannotFlushFile", "Cannot flush %s: %s (Win32 error %s)"};
// The offset counts bytes. If characters of more than one byte come before it, it is larger than
// the column or position that an editor shows.
inline constexpr Loc::TWording NotValidUtf8{"Engine.NotValidUtf8", "%s is not valid UTF-8 (byte offset %s)"};
inline constexpr Loc::TWording NotValidJson{"Engine.NotValidJson", "%s is not valid JSON: %s"};

// Why an entry of the package map or of the detection settings has no effect.
inline constexpr Loc::TWording PackageMapNoRemoteUrl{
    "Engine.PackageMapNoRemoteUrl", "PackageMap: packages[%s] ignored - \"gitRemote\" is no remote URL (%s): %s"};
// The value in brackets is the entry's position in the array "packages"; such an entry has no name
// by which the line could call it.
inline constexpr Loc::TWording PackageMapNameless{
    "Engine.PackageMapNameless", "PackageMap: packages[%s] ignored - neither \"name\" nor \"gitRemote\": %s"};
inline constexpr Loc::TWording PackageMapLicenceAsName{
    "Engine.PackageMapLicenceAsName",
    "PackageMap: packages[%s]: licence \"%s\" is neither an SPDX identifier nor an expression - written as a name: %s"};
inline constexpr Loc::TWording PackageMapNoObjectEntry{"Engine.PackageMapNoObjectEntry",
                                                       "PackageMap: packages[%s] ignored - not an object: %s"};
inline constexpr Loc::TWording EntryNoRoot{"Engine.EntryNoRoot", "no \"root\""};
inline constexpr Loc::TWording EntryNoNameNorPurl{"Engine.EntryNoNameNorPurl", "neither \"name\" nor \"purl\""};
// The angle brackets are fixed text that shows the form: pkg:generic/foo has it, generic/foo does
// not.
inline constexpr Loc::TWording EntryPurlMalformed{"Engine.EntryPurlMalformed",
                                                  "\"purl\" is not of the form pkg:<type>/<name>"};
inline constexpr Loc::TWording EntryPurlWithVersion{
    "Engine.EntryPurlWithVersion",
    "\"purl\" contains a version - the version comes from the entry or the virtual SBOM"};
// The word in braces is fixed text; only %s marks a value. In a root it stands for the part of the
// folder name that is the version, and two of them could give two versions for one package.
inline constexpr Loc::TWording RootVersionTwice{"Engine.RootVersionTwice",
                                                "{version} appears more than once in \"root\""};
// C:\Lib\Foo {version} has the word in the last folder and is accepted, C:\Lib\{version}\Foo is
// not.
inline constexpr Loc::TWording RootVersionNotLast{"Engine.RootVersionNotLast",
                                                  "{version} may only appear in the last folder of \"root\""};
// The file alone is not enough, because the pattern is what picks the version out of its text.
inline constexpr Loc::TWording VersionFileWithoutPattern{"Engine.VersionFileWithoutPattern",
                                                         "\"version\" names a file but no \"pattern\""};
inline constexpr Loc::TWording VersionPatternInvalid{"Engine.VersionPatternInvalid",
                                                     "the version pattern is no valid regular expression (%s)"};
inline constexpr Loc::TWording EmptyEntry{"Engine.EmptyEntry", "empty entry"};
// An empty regular expression finds a match in any text, so it would apply to every folder name.
inline constexpr Loc::TWording EmptyRegex{"Engine.EmptyRegex", "empty regular expression"};

// What an SPDX export could not carry over as it stood in the SBOM.
inline constexpr Loc::TWording SpdxNoSerialNumber{
    "Engine.SpdxNoSerialNumber",
    "the SBOM has no valid serialNumber; the SPDX IDs are generated and change with every export"};
inline constexpr Loc::TWording SpdxNoTimestamp{
    "Engine.SpdxNoTimestamp", "the SBOM has no usable metadata.timestamp; created is the time of the export"};
inline constexpr Loc::TWording SpdxNoAuthor{
    "Engine.SpdxNoAuthor", "the SBOM names no manufacturer or author; createdBy names the tool \"%s\""};
// The components stay apart, but a dependency knows only the bom-ref. One that was meant for the
// second component therefore ends at the first.
inline constexpr Loc::TWording SpdxBomRefRepeated{
    "Engine.SpdxBomRefRepeated",
    "bom-ref \"%s\" is used more than once; the SPDX IDs keep the components apart, dependencies point to the first"};
inline constexpr Loc::TWording SpdxFreeTextLicenses{
    "Engine.SpdxFreeTextLicenses", "licenses given as free text are no SPDX expression and are left out: %s"};
inline constexpr Loc::TWording SpdxIsExternalLeftOut{"Engine.SpdxIsExternalLeftOut",
                                                     "isExternal has no SPDX field and is left out at %s component(s)"};
inline constexpr Loc::TWording SpdxScopeLeftOut{"Engine.SpdxScopeLeftOut",
                                                "scope has no SPDX field and is left out at %s component(s)"};
// A relationship needs an element at both ends. A bom-ref without a component has none, so the
// dependency is dropped and the names are listed here.
inline constexpr Loc::TWording SpdxUnresolvedRefs{"Engine.SpdxUnresolvedRefs",
                                                  "dependencies name bom-refs that no component has, left out: %s"};

/// Where a value is missing: a component entry's version, a library's company.
inline constexpr Loc::TWording None{"Engine.None", "none"};

// Where a component entry's version and data came from.
inline constexpr Loc::TWording VersionFromVirtualSbom{"Engine.VersionFromVirtualSbom", "virtual SBOM"};
inline constexpr Loc::TWording VersionFromFolderName{"Engine.VersionFromFolderName", "folder name"};
inline constexpr Loc::TWording VersionFromComponentEntry{"Engine.VersionFromComponentEntry", "component entry"};
inline constexpr Loc::TWording DataFolderPackageMap{"Engine.DataFolderPackageMap", "package map of the data folder"};
inline constexpr Loc::TWording ShippedPackageMap{"Engine.ShippedPackageMap", "shipped package map"};
// VersionFromVirtualSbom is the same phrase without a file name and tells where the version came
// from. This one has room for the file, and WithoutVirtualSbom is its counterpart when there is
// none.
inline constexpr Loc::TWording WithVirtualSbom{"Engine.WithVirtualSbom", "virtual SBOM %s"};
inline constexpr Loc::TWording WithoutVirtualSbom{"Engine.WithoutVirtualSbom", "no virtual SBOM"};
inline constexpr Loc::TWording TakenLicence{"Engine.TakenLicence", "licence"};
// Fits any text that starts with "licence ", also "licence files name different licences ...", and
// would take the rest for an identifier. LicenceFilesDiffer and LicenceFileUnknown therefore stand
// far ahead of it in Own.
inline constexpr Loc::TWording TakenLicenceOf{"Engine.TakenLicenceOf", "licence %s"};
inline constexpr Loc::TWording TakenManufacturer{"Engine.TakenManufacturer", "manufacturer"};
inline constexpr Loc::TWording TakenSupplier{"Engine.TakenSupplier", "supplier"};

// Why the libraries of a binary are not known, and what a library lacks.
inline constexpr Loc::TWording BinaryMissing{"Engine.BinaryMissing",
                                             "the binary does not exist - build the project first"};
inline constexpr Loc::TWording OutsideStringTable{"Engine.OutsideStringTable", "lies outside the string table"};
inline constexpr Loc::TWording NotReadable{"Engine.NotReadable", "is not readable"};

// What became of an external module's SBOM.
inline constexpr Loc::TWording ModuleNotFound{"Engine.ModuleNotFound",
                                              "linked package not found in ExternalModules dir: %s"};
inline constexpr Loc::TWording ModuleSbomMissing{"Engine.ModuleSbomMissing",
                                                 "%s skipped, its module SBOM is missing: %s"};
inline constexpr Loc::TWording ModuleSbomUnreadable{"Engine.ModuleSbomUnreadable",
                                                    "%s skipped, its module SBOM is unreadable: %s"};
inline constexpr Loc::TWording ModuleSbomNoObject{"Engine.ModuleSbomNoObject",
                                                  "%s skipped: %s contains no JSON object"};
inline constexpr Loc::TWording ModuleSbomNoComponent{"Engine.ModuleSbomNoComponent",
                                                     "%s skipped: %s has no metadata.component"};
inline constexpr Loc::TWording ModuleMergeError{"Engine.ModuleMergeError", "%s skipped, merge error (%s): %s"};
// There are two ways to bring in a module. A reference leaves the module's components in its own
// SBOM and only points there, while ModuleMerged reports that they were copied in.
inline constexpr Loc::TWording ModuleReferenced{"Engine.ModuleReferenced", "referenced %s by BOM-Link"};
// A BOM-Link needs the serial number of its target, so a module without one cannot be referenced.
// Its components are embedded instead and are not lost.
inline constexpr Loc::TWording ModuleEmbeddedNoSerial{
    "Engine.ModuleEmbeddedNoSerial", "%s has no usable serialNumber - embedding instead of referencing"};
inline constexpr Loc::TWording ModuleMerged{"Engine.ModuleMerged", "merged components from %s"};
// The BSI profile decides what happens to a module that does not conform. With the profile on, the
// module is embedded so that this SBOM can still conform; with it off,
// ModuleNotConformantReferenced keeps the reference and leaves a note.
inline constexpr Loc::TWording ModuleNotConformantEmbedded{
    "Engine.ModuleNotConformantEmbedded",
    "%s is not TR-03183-2 conformant - referencing it would make this SBOM non-conformant too (TR 5.1); embedding instead"};
inline constexpr Loc::TWording ModuleNotConformantReferenced{
    "Engine.ModuleNotConformantReferenced",
    "note: %s is not TR-03183-2 conformant; referencing it anyway (BSI profile is off)"};

// Why a package's or a component entry's version or licence is not taken.
inline constexpr Loc::TWording VersionFileOutside{
    "Engine.VersionFileOutside", "the version file %s lies outside the package folder and is not read"};
// The parentheses have room for the reason, for which LicenceFileEmpty, NoKnownLicence and
// SeveralLicences are worded. SeveralLicences has parentheses of its own, so such a line ends in
// two closing ones.
inline constexpr Loc::TWording LicenceFileUnknown{"Engine.LicenceFileUnknown",
                                                  "licence file not recognized, no licence taken - %s (%s)"};
// Four values in two pairs of licence and file, as in "MIT in LICENSE, ISC in COPYING". Neither
// file ranks above the other, so a conflict leaves the licence open.
inline constexpr Loc::TWording LicenceFilesDiffer{
    "Engine.LicenceFilesDiffer", "licence files name different licences (%s in %s, %s in %s), no licence taken"};
inline constexpr Loc::TWording LicenceFileEmpty{"Engine.LicenceFileEmpty", "the file is empty"};
inline constexpr Loc::TWording NoKnownLicence{"Engine.NoKnownLicence", "no known licence text"};
inline constexpr Loc::TWording SeveralLicences{"Engine.SeveralLicences", "the text matches several licences (%s)"};
inline constexpr Loc::TWording VersionFileMissing{"Engine.VersionFileMissing",
                                                  "the version file %s does not exist - no version from it"};
// The file is there and was read, but nothing in it matches. VersionFileMissing,
// VersionFileUnreadable and VersionFileOutside are the other ways to end without a version, so the
// text tells whether to look at the path or at the pattern.
inline constexpr Loc::TWording VersionPatternNoMatch{
    "Engine.VersionPatternNoMatch", "the pattern does not match the version file %s - no version from it"};
inline constexpr Loc::TWording VersionFileUnreadable{"Engine.VersionFileUnreadable",
                                                     "the version file %s is not readable - %s"};
inline constexpr Loc::TWording RootFolderMissing{"Engine.RootFolderMissing",
                                                 "the folder %s does not exist on this computer"};
// Also fits the lines of PackageDetectionTheCeilingHas and SettingsImportTheMacroOf, which end in
// the same words, and would make one long value of all that stands before. Both come much earlier
// in Own.
inline constexpr Loc::TWording MacroWithoutValue{"Engine.MacroWithoutValue", "%s has no value on this computer"};
inline constexpr Loc::TWording DynamicSectionFailed{"Engine.DynamicSectionFailed",
                                                    "Reading the dynamic section failed (%s)"};

// Why the dump tool gave no imports, and what a package's build file gave.
inline constexpr Loc::TWording TdumpNoRoot{
    "Engine.TdumpNoRoot", "RAD Studio root not found (BDS variable and registry) - tdump scanner unavailable"};
inline constexpr Loc::TWording TdumpMissing{"Engine.TdumpMissing", "tdump.exe not found: %s"};
inline constexpr Loc::TWording TdumpTargetMissing{"Engine.TdumpTargetMissing", "Target file not found: %s"};
inline constexpr Loc::TWording TdumpNoOutput{"Engine.TdumpNoOutput", "No output from tdump for %s"};
inline constexpr Loc::TWording TmsBuildAddsNothing{"Engine.TmsBuildAddsNothing", "%s adds nothing to the SBOM file"};
// Has only " from " as fixed text and so fits any text with that word in it, "merged components
// from a.json" among them. It stands near the end of Own, where ModuleMerged and the other longer
// texts have had their turn.
inline constexpr Loc::TWording TmsBuildTaken{"Engine.TmsBuildTaken", "%s from %s"};
// The fields that a build file fills, listed in TmsBuildTaken by their CycloneDX names.
inline constexpr Loc::TWording FieldDescription{"Engine.FieldDescription", "description"};
// The field names close Own although "documentation" is longer than many a text before it. That
// does no harm: a text without %s fits only itself, and no wording with a value takes a single
// word.
inline constexpr Loc::TWording FieldCopyright{"Engine.FieldCopyright", "copyright"};
inline constexpr Loc::TWording FieldPublisher{"Engine.FieldPublisher", "publisher"};
inline constexpr Loc::TWording FieldLicense{"Engine.FieldLicense", "license"};
inline constexpr Loc::TWording FieldWebsite{"Engine.FieldWebsite", "website"};
inline constexpr Loc::TWording FieldDocumentation{"Engine.FieldDocumentation", "documentation"};

/// The more literal text a wording has, the earlier it comes, so that "PathResolver: %s" does not take a line that a
/// more particular wording made.
inline constexpr Loc::TWording Own[] = {
    PathResolverEnvOptionsFromRegistry,
    UnitSFromTheMAP,
    DLLIsInTheOutput,
    EngineMismatch,
    MetadataManufacturerSBOMAuthorNTIA,
    TheAnchorSBOMStatesVersion,
    VersionInfoTheDprojIncludesNo,
    TheVirtualSBOMMatchesThe,
    UsesLinkedUnitSHave,
    NoLinkedUnitCouldBe,
    UnitPathInvalid,
    DependenciesDirectEdgeSOf,
    UsesUnitNameSMatched,
    TheTargetSBOMIsNested,
    SBOMGenerationIsDisabledFor,
    TheVirtualSBOMStatesVersion,
    ModuleNotConformantEmbedded,
    BDSRootNotFound,
    TheVirtualSBOMStatesVersion2,
    PathResolverNoIDESettingsFor,
    UnitTwoPaths,
    TheBinaryDoesNotExist,
    TheSBOMListsNoComponents,
    SpdxBomRefRepeated,
    ConfigConfigJsonIsUnreadable,
    MapOfAnotherBuild,
    PackageMapLicenceAsName,
    DataFileNOTUpdatedThe,
    CppProjectUnsupported,
    SBOMReportNoInstalledFontHas,
    UnitPathMissing,
    TheLibrariesOfCouldNot,
    PathResolverConfigurationNotAmongThe,
    ExternalModulesNotAssignedToIts,
    GitPassiveTheRefLeads,
    ProjectSourceNotReadableUnits,
    ComponentEntryContainsTheProject,
    SpdxNoSerialNumber,
    PackageDetectionTheCeilingHas2,
    PlatformIsNotSupportedYet,
    SpdxNoMainComponent,
    NoMAPFileWithoutIt,
    DLLNoLinux64SDKFound,
    ModulesLoadedLld,
    TdumpNoRoot,
    EntryPurlWithVersion,
    MapHintLinux,
    ProgramHeaderCountIsStored,
    ModuleNotConformantReferenced,
    PackageDetectionTheCeilingHas,
    DetectionRulesSummary,
    ModulesLoadedIlinkFilesArchive,
    SpdxNoTimestamp,
    ConfigSettingsNOTSavedTo,
    PackagePackageMapEntryIn,
    DynamicSegmentOutside,
    VirtualSBOMContainsNoJSON,
    DependencyCompletenessIsSetTo,
    SettingsImportTheMacroOf,
    SPDXTheSBOMHasError,
    ComponentVersionTaken,
    TheVEXDocumentRefersTo,
    SBOMSettingsCannotReadDefaults,
    SpdxNoAuthor,
    SpdxFreeTextLicenses,
    SettingsExportNotExportedThe,
    LicenceFilesDiffer,
    SBOMPackagesShareThePurl,
    VexNoSerialNumber,
    PackageMapNoRemoteUrl,
    PackageMapNameless,
    VersionFileOutside,
    VersionPatternNoMatch,
    NoProgramDataFolder,
    DependencyCompletenessIsNotOne,
    VirtualSBOMNotReadableIts,
    ConfigConfigJsonWasUnreadable,
    SBOMValidateFileResultTruncatedNeeds,
    PathResolverAutoDllSuffixButBDS,
    BSIEffectiveLicenceDerivedFromThe,
    NoDynamicSegment,
    PathResolverNoIDECPaths,
    PeSectionsOutside,
    ModuleEmbeddedNoSerial,
    SettingsImportTheCeilingDoes,
    PackageMapEntriesFromByName,
    LoadFromMapCannotReadTheSBOM,
    ReportWouldReplaceSbom,
    SpdxIsExternalLeftOut,
    GitActiveGitExeNot,
    PathResolverErrorReadingCPaths,
    NoProgramHeaders,
    SpdxUnresolvedRefs,
    BDSRootFromTheEnvironment,
    CannotReplaceYetWin32Error,
    ProjectSourceUnitSNamed,
    PathResolverDefaultPlatformNotReadable,
    StringTableInNoSegment,
    PackageDetectionTheSkippedFolder,
    PathResolverTheProjectSourceNamed,
    PeDirectoryOutside,
    VEXDocumentRemovedItReferred,
    VersionInfoVFromVerInfoKeys,
    VersionInfoNoVersionResourceIn,
    SettingsExportHasNoThe,
    NoPlatformGiven,
    PeDirectoryCountOutside,
    ConfigErrorLoadingConfigJson,
    ELFDataEncodingIsNot,
    SpdxScopeLeftOut,
    PathResolverEnvOptionsProjNotFound,
    SettingsImportFAILEDPartsMay,
    ImportTableTooLong,
    RootVersionNotLast,
    FallbackPackageVersionAt,
    VEXLeftOutTheyAffect,
    SBOMNOTWrittenAnExisting,
    OutputPathTruncatedNeedsChars,
    ComponentVersionFromRootEntered,
    SettingsNotImportedUnchanged,
    VersionPatternInvalid,
    VersionFileMissing,
    SBOMReportBuildDataBelongsTo,
    PathResolverCannotReadTheUnit,
    ResultScanIncomplete,
    BinaryMissing,
    LicenceFileUnknown,
    MapHintWindows,
    SettingsExportContainsAURL,
    TmsbuildYamlNextToThe,
    UsesReadTheUsesClauses,
    PeDosSignature,
    ModuleNotFound,
    PackageMapFileIgnoredNoPackages,
    NeededLibrariesButNoString,
    VirtualSBOMComponentSUnder,
    VersionInfoTheDprojHasNo,
    PathResolverCbprojNotFoundFor,
    PathResolverErrorReadingCbprojOutput,
    ProgramHeaderOutside,
    PeMagic,
    PackageMapNoObjectEntry,
    PackageNamedAfterNoSkippedFolder,
    GapListTruncatedNeedsChars,
    PathResolverDprojNotFoundFor,
    ELFScannerCannotReadTheFile,
    MapStale,
    ResultGenerationDisabled,
    PathResolverErrorReadingEnvironmentProj,
    ImportTableRunsPast,
    UnknownImportMode,
    ResultMapUnreadable,
    SDKIsNamedForBut,
    DidNotFinishWithinMs,
    NotValidUTF8Read,
    VirtualSBOMIgnoredNoMetadata,
    ImportProblemNameUnreadable,
    PeHeaderOutside,
    PackageNamedAfterSkippedFolders,
    PathResolverSDKLibraryFoldersUnder,
    GitPassiveCannotReadThe,
    SBOMFileFoundButNo,
    PathResolverErrorReadingFinalOutputDir,
    PEScannerCannotReadTheBuild,
    UrlUserInfoAndQueryRemoved,
    ConfigConfigJsonIsNot,
    SBOMDataCouldNotBe,
    SBOMDataOfFilesOf,
    FileTooSmallForAn,
    ProgramHeaderEntrySizeIs,
    DynamicSegmentUnreadable,
    ImportTableInNoSection,
    VexNoVulnerabilities,
    EntryPurlMalformed,
    RootFolderMissing,
    PathResolverEnvironmentProjNotFound,
    PEScannerPEMemMapFoundDLLImports,
    ProgramHeadersMoreThanAre,
    IdeBrowsingPaths,
    ImportNameUnreadable,
    PackageLacksParts,
    PackageMapNoObject,
    RootVersionTwice,
    SBOMDataIsNoLonger,
    PathResolverCbprojOutputIdentity,
    PathResolverErrorReadingOutputInfo,
    PathResolverEnvOptionsFileNotFound,
    PackageFormatVersion,
    ModuleSbomUnreadable,
    PeTooSmall,
    ReportUnknownProfile,
    SBOMReportBuildDataIsUnreadable,
    PathResolverMainSourceNotReadable,
    NoBDSRootTheSDK,
    ELFClassIsNotSupported,
    StringTableUnreadable,
    SettingsExportedFromToFile,
    VirtualSBOMNotReadableIgnored,
    PathResolverProjectPathsCbproj,
    ModulesViaProjectSource,
    FileMappingFailed,
    VersionFileWithoutPattern,
    ImportProblemReadingFailed,
    PackageFileForeign,
    VexAffectsNoComponent,
    ModuleSbomMissing,
    ValidateUnknownProfile,
    VEXWrittenVulnerabilitiesFrom,
    VersionInfoGetFileVersionInfoFailed,
    BDSRootRootDirInDoes,
    NeededLibraryNameAtString,
    ProjectBrowsingPaths,
    ComponentEntryInHasNo,
    PathResolverErrorReadingCbproj,
    ExternalModulesMetaParseError,
    NoSDKSetUpFor,
    SBOMDataFolderSetForThisRun,
    PeSignature,
    TargetIsDataFolder,
    VexAffectsEntryNoObject,
    ResultSettingsFailed,
    NoContractExport,
    DynamicSectionFailed,
    GitPassiveCannotReadObject,
    SBOMFileFoundButNot,
    PackageListScanCompletePackages,
    PathResolverErrorReadingFrom,
    PEScannerTDUMPFoundDLLImports,
    ModuleSbomNoComponent,
    SeveralLicences,
    VersionFileUnreadable,
    SBOMValidateFileFileNotFound,
    SystemRootOfSDKDoesNot,
    ReadingTheImportTablesFailed,
    PackageNeitherFolderNorZip,
    PackagePartEntryEmpty,
    ModuleNameTooLong,
    SBOMReportBuildDataNotFound,
    SettingsImportedIntoFrom,
    NewFileSBOMExistsAndIs,
    BuildFileIndexScanningPaths,
    PathResolverIDECPathsFor,
    PathResolverLoadedMacrosFrom,
    ModulesLoaded,
    UrlUserInfoRemoved,
    PackageFileEntryNoObject,
    NotValidUtf8,
    ModuleSbomNoObject,
    SBOMComputeFileHashesFailed,
    VersionInfoNoTranslationTable,
    VirtualSBOMNotAJSONObject,
    SettingsNOTImportedNoPackage,
    IdePaths,
    ResultMapFileStale,
    PathResolverUnresolvedMacro,
    SettingsNOTExportedNoTarget,
    VexNoAffects,
    CannotReplaceFile,
    NoPlatformSDKsSetUp,
    FoundNeededLibrariesELF64,
    CreateFileFailedWin32Error,
    NewFileNoDirectorySpecified,
    PackageDetectionRulesFrom,
    BuildFileIndexCannotRead,
    PackageChecksumMismatch,
    UnchangedThePackageHasNone,
    PackageListRebuiltPackages,
    BuildFileIndexIndexedFiles,
    PathResolverErrorReading,
    ExternalModulesMatched,
    UrlQueryRemoved,
    VexAffectsEntryNoRef,
    ResultProjectTypeUnsupported,
    ResultSbomNotWritten,
    VexFileUnusable,
    CannotFlushFile,
    DataFolderPackageMap,
    MacroWithoutValue,
    TmsBuildAddsNothing,
    VersionInfoFileNotFound,
    SBOMDataTakenOverInto,
    NewFileErrorWritingFile,
    ComponentEntriesInEffect,
    ProjectPaths,
    GenerationFailed,
    ValidationError,
    RemovedThePackageHasNone,
    UnknownValidationProfile,
    OutsideStringTable,
    CannotStartWin32Error,
    VirtualSBOMCannotRead,
    VirtualSBOMCannotList,
    PackageNotClassified,
    PEScannerFileNotFound,
    NoNeededLibraries,
    VirtualSBOMFoundByName,
    VirtualSBOMFoundByPurl,
    PackageinfoJsonIgnored,
    TryClassifySBOMFileError,
    PackageMapFileIgnored,
    PathResolverTotalPaths,
    SettingsImportError,
    AddedReplacedRemoved,
    VexEntryNoObject,
    SPDXWrittenElements,
    PathResolverNotFound,
    ValidationFailed,
    LinkTimeInHeader,
    SettingsExportError,
    PackageFileUnreadable,
    ModuleMergeError,
    SettingsBackupWritten,
    PackagesCannotList,
    UnknownSettingsPart,
    EntryNoNameNorPurl,
    TdumpNoOutput,
    EndedWithExitCode,
    SBOMReportFailed2,
    ProjectFileNotFound,
    BdsFromEnvironment,
    ReportError,
    DataFolderError,
    IncompleteSeeAbove,
    PackageNoFormatVersion,
    ResultEngineError,
    ResultNoReportWriter,
    ResultSettingsInvalid,
    ContainsNoJsonObject,
    EmptyRegex,
    DataFileNOTWritten,
    SBOMValidateFile,
    NewFileSBOMCreated,
    SettingsNOTImported,
    SettingsNotExported,
    ReplacedByThePackage,
    ModuleReferenced,
    ModuleMerged,
    TdumpTargetMissing,
    FallbackPackageAt,
    PackageManifestNoObject,
    PackageFileNoObject,
    ResultFileNotFound,
    ResultPlatformUnsupported,
    SpdxError,
    PackageTooLarge,
    SbomFileNotFound,
    IsNotAJsonObject,
    NoVexFile,
    NoKnownLicence,
    TdumpMissing,
    VEXNOTWritten,
    CreateTProject,
    SBOMReportFailed,
    SBOMReportCreated,
    MapfileNotFound,
    PackageFileMissing,
    NotValidJson,
    DataFileWritten,
    SBOMValidateFile2,
    NotAJsonObject,
    ShippedPackageMap,
    ExternalModules,
    SBOMNOTWritten,
    SBOMDataFolder,
    SettingsImport,
    PEScannerTDUMP,
    DelayImportTable,
    ListAddedRemoved,
    IsNoJsonObject,
    SBOMFileFound,
    AddedReplaced,
    ResultInvalidArguments,
    LicenceFileEmpty,
    PackageFrom,
    NoELFSignature,
    CannotDelete,
    VersionInfoV,
    CannotWrite,
    PartExternalModules,
    VersionFromComponentEntry,
    WithoutVirtualSbom,
    NotReadable,
    SBOMWritten,
    PathResolver,
    RemoteOf,
    PackageNamesNoPart,
    CannotRead,
    ResultUnknown,
    BDSRoot,
    GitV,
    WithVirtualSbom,
    Component,
    ImportTable,
    PartVirtualSboms,
    ResultDone,
    VersionFromVirtualSbom,
    TakenManufacturer,
    ResultNoMapFile,
    EmptyEntry,
    VersionFromFolderName,
    Package,
    VEXAt,
    PartPackageMap,
    MapFile,
    FileTime,
    PartDetection,
    Unchanged,
    MemberReplaced,
    EntryNoRoot,
    VEX,
    PackageHasNoManifest,
    PartDefaults,
    MemberRemoved,
    TakenLicenceOf,
    TakenSupplier,
    PartScanner,
    ModeReplace,
    TakenLicence,
    SPDX,
    MemberAdded,
    TmsBuildTaken,
    Git,
    PartLists,
    ModeMerge,
    None,
    FieldDescription,
    FieldCopyright,
    FieldPublisher,
    FieldLicense,
    FieldWebsite,
    FieldDocumentation,
};
/// The wordings with the least literal text, after all others.
inline constexpr Loc::TWording Generic[] = {
    ImportProblem,
    SourceProblem,
    ListItems,
    ListItemsSemicolon,
};
/// The runtime's messages, which a reason may quote, come before the wordings that take any line.
inline constexpr auto All = Loc::Joined(Own, RuntimeWordings::All, Generic);

} // namespace Kelm::Sbom::LogLines
