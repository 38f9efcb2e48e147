#!/usr/bin/env python3
"""Lists the texts of German windows that look English, for a person to go through.

    scripts/english-words.py FOLDER [--english FOLDER] [--allow WORD ...]

FOLDER holds the screenshots of a German run (KELM_SCREENSHOTS with KELM_TEST_LANGUAGE=de, or FOLDER/de-light of
scripts/screenshots.sh), each picture NAME.png with the texts its window shows beside it in NAME.txt: its title, what
is drawn, its menus, hints and drop-down entries. A word counts as English for one of two reasons:

  English word    it is one of the common words of English windows that German lacks ("not", "failed", "file")
  as in English   the same window in the English run shows it too, and no German table (*.de.txt) uses it

The second needs the English run's texts: --english FOLDER, else the folder en-light or en-dark beside FOLDER.
An identifier with underscores or inner capitals ("in_progress", "FileInfo") counts by the English words it joins.
Left out are names of products and formats ("SPDX", "CycloneDX", "PURL"), the identifiers with underscores that the
documents name (tools, settings), file names, paths, addresses, words with digits, words cut short, the words of
scripts/english-words.allow (values that windows show as stored, names that the tests give) and those of --allow. Left out as well: the windows that their test shows in English (also where the test
left a plug-in in English: far more English words than German ones), what a form in the
designer shows and the code in an editor, which are the user's, and the forms that the component layer's own tests
make up (--all takes them). Prints one block a word,
with the texts that hold it, their kind and control, and the windows (screenshots) that show them; the test that
took a screenshot is named in its text file.
"""

import argparse
import collections
import pathlib
import re
import subprocess
import sys
import textwrap

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Words of English windows that are no German words; those that German spells alike ("Name", "Status", "Server",
# "Filter", "Export", "Tag", "Update", "Token", "Details", "Normal", "was", "kind", "still") are not among them.
ENGLISH = set("""
    a about abort aborted above account active add added address advanced after again all already and any apply are
    as at author available back backlog be been before below board both breakpoint breakpoints build builds busy but
    by call can cancel canceled cancelled cannot card cards category certificate certificates change changed changes
    check checked choose class clean clear click close closed column columns complete completed component components
    connected connection contact continue copied copy could create created criteria criterion current custom date
    default deferred delete deleted dependencies dependency description did directory disable disabled disconnected
    do does done down each ecosystem ecosystems edit edited else empty enable enabled entries entry environment error
    errors every expired expires failed failure false field fields file files find finish finished first folder
    folders for found from general get group has have help here hidden hide high hint hints how if ignore ignored
    incomplete input install installed installing into invalid is it item items its key keys last later left
    level libraries library line lines list lists load loaded loading low make may medium message messages method
    missing mode modified more move moved must never new next no none not nothing now of off old on only open opened
    options or other output package packages page pages passed password path pause paused pending please previous
    priority process product products program programs progress project projects properties property query read
    ready recent record records redo reload remove removed rename renamed replace report reports request required
    reset response restart result results resume retry right row rows rule rules run running save saved search
    secret security select selected set setting settings should show shown sign signature signed signing since size
    skip skipped some source stop stopped store stored success successful succeeded summary supplier table
    target task tasks than that the then there these this those title to todo tools true type undo uninstall
    unknown until up user users valid value values view vulnerabilities vulnerability waiting warning warnings
    watch welcome were what when where which who why window with without word words would written yes yet
""".split())

# Short words that only German texts have; with words of "ä", "ö", "ü" or "ß" they tell a German window.
GERMAN = set("""
    aber alle als auch auf aus bei bis das dem den der des die diese dieser ein eine einem einen einer es für hat ich
    im ist keine kein mit nach nicht noch nur oder sich sie sind und vom von vor wird wurde zu zum zur
""".split())

# Names of products, formats and standards, which both languages write alike.
NAMES = set("""
    SPDX CycloneDX PURL CPE MCP SBOM VEX JSON XML YAML HTML HTTP HTTPS URL URI UTF PDF CSV SHA MD ZIP GUID UUID API
    IDE VCL FMX RTL OK Kelm KELM Delphi Pascal Dravik Anvilor Inkseal Flinto SmartSetup Kanban Windows Linux macOS
    Android iOS Git GitHub OpenSSL PKCS Authenticode
""".split())

# Controls whose texts the user writes: the source editor.
USER_TEXT_CONTROLS = {"TEditControl"}

# The component layer's own tests, whose forms are made up for the test and are no window of the suite.
LAYER_TESTS = {"UiTests", "UiDesktopTests"}

TRIM = "()[]{}<>\"'„“”‚‘’«»,;:!?….*#=+|"
CAMEL = re.compile(r"[A-ZÄÖÜ]?[a-zäöüß]+|[A-ZÄÖÜ]+(?![a-zäöüß])")
LETTERS = re.compile(r"[A-Za-zÄÖÜäöüß]+")


def table_words():
    """Every word of the German tables' texts, which the German windows may show."""
    files = subprocess.run(["git", "-C", str(ROOT), "ls-files", "*.de.txt"], capture_output=True, text=True,
                           check=True).stdout.split()
    words = set()
    for name in files:
        for line in (ROOT / name).read_text(encoding="utf-8").splitlines():
            if "=" in line and not line.lstrip().startswith("#"):
                words.update(LETTERS.findall(line.split("=", 1)[1]))
    return words


class Shot:
    """A screenshot's text file: the test program and test that took it, the language of its window, and each text
    with its kind and the class of the control that shows it."""

    def __init__(self, path):
        self.name = path.stem
        self.facts = {}
        self.texts = []
        for line in path.read_text(encoding="utf-8").splitlines():
            fields = line.split("\t", 2)
            if len(fields) == 2:
                self.facts[fields[0]] = fields[1]
            elif len(fields) == 3:
                self.texts.append((fields[0], fields[1], fields[2].replace("\\n", "\n")))

    def looks_english(self):
        """Whether the test shows the window in English all the same, where the application's language is German but
        the test never switched the plug-in's texts: far more of its words are English than German."""
        english = german = 0
        for kind, control, text in self.texts:
            if self.is_people_text(kind, control):
                for word in LETTERS.findall(text):
                    english += word.lower() in ENGLISH
                    german += word.lower() in GERMAN or any(c in word for c in "äöüÄÖÜß")
        return english > 3 * german

    def is_people_text(self, kind, control):
        """Whether a person reads it as the program's text, unlike a designed form's or the code in an editor."""
        return kind != "designed" and control not in USER_TEXT_CONTROLS


def documented_identifiers():
    """The names with underscores that the documents give in backticks: tools, settings, values of files."""
    names = set()
    for document in [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]:
        names.update(re.findall(r"`([A-Za-z]\w*_\w*)", document.read_text(encoding="utf-8")))
    return names


def words_of(text):
    """Each word of the text with its parts: itself, or for an identifier ("in_progress", "FileInfo") the words that
    it joins."""
    for token in text.split():
        # What is cut short ("Summa…") is no word of its own.
        if not token or token.endswith("…"):
            continue
        token = token.strip(TRIM)
        if not token or re.search(r"[\d/\\@]|\w\.\w|::|%", token):
            continue
        for piece in token.split("-"):
            if "_" in piece:
                yield piece, [part for part in piece.split("_") if part]
            elif piece.isalpha():
                yield piece, [piece] if piece in NAMES else CAMEL.findall(piece)


def reason_of(word, parts, shown_in_english, german):
    """Why the word looks English, or None."""
    if any(part.lower() in ENGLISH for part in parts):
        return "English word"
    if (len(parts) == 1 and word in shown_in_english and word not in german
            and not any(c in word for c in "äöüÄÖÜß")):
        return "as in English"
    return None


def allowed_words(extra):
    """The words of the allow-list beside the script and those given."""
    words = set(extra)
    for line in (ROOT / "scripts" / "english-words.allow").read_text(encoding="utf-8").splitlines():
        words.update(line.split("#", 1)[0].split())
    return words


def english_twin(folder, given):
    """The English run's folder, given or beside the German one."""
    if given:
        return pathlib.Path(given)
    for look in ("en-light", "en-dark"):
        if (folder.parent / look).is_dir():
            return folder.parent / look
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", type=pathlib.Path, help="the German run's screenshots and their texts")
    parser.add_argument("--english", help="the English run's, to find words that both show")
    parser.add_argument("--allow", nargs="*", default=[], help="more words to leave out")
    parser.add_argument("--all", action="store_true", help="also the made-up forms of the component layer's tests")
    args = parser.parse_args()

    shots = [Shot(path) for path in sorted(args.folder.glob("*.txt"))]
    if not shots:
        sys.exit(f"error: {args.folder} holds no texts of screenshots")
    english_folder = english_twin(args.folder, args.english)
    german = table_words()
    allowed = {word.lower() for word in NAMES | documented_identifiers() | allowed_words(args.allow)}

    in_english = []
    # word -> reason -> text -> screenshots
    found = collections.defaultdict(lambda: collections.defaultdict(lambda: collections.defaultdict(set)))
    for shot in shots:
        if shot.facts.get("program") in LAYER_TESTS and not args.all:
            continue
        if shot.facts.get("language") != "de" or shot.looks_english():
            in_english.append(shot.name)
            continue
        twin = english_folder / f"{shot.name}.txt" if english_folder else None
        shown_in_english = set()
        if twin and twin.exists() and (english := Shot(twin)).facts.get("language") == "en":
            for _, _, text in english.texts:
                shown_in_english.update(word for word, _ in words_of(text))
        for kind, control, text in shot.texts:
            if not shot.is_people_text(kind, control):
                continue
            for word, parts in words_of(text):
                if word.lower() in allowed or len(word) < 2:
                    continue
                if reason := reason_of(word, parts, shown_in_english, german):
                    found[word.lower()][reason][f"{kind} {control}: {text}"].add(shot.name)

    for word in sorted(found):
        for reason, texts in found[word].items():
            print(f"{word}  ({reason})")
            for text, where in sorted(texts.items()):
                names = sorted(where)
                more = f" (+{len(names) - 3})" if len(names) > 3 else ""
                print(f"    {text[:160]!r}   {', '.join(names[:3])}{more}")
    if in_english:
        print(f"\n{len(in_english)} windows that their tests show in English were left out:", file=sys.stderr)
        print(textwrap.fill(", ".join(in_english), 120, initial_indent="    ", subsequent_indent="    "),
              file=sys.stderr)
    if not english_folder:
        print("(no English run beside the folder: only the list of English words was asked)", file=sys.stderr)


if __name__ == "__main__":
    main()
