#!/usr/bin/env python3
"""Learns the order in which the IDE writes the properties of the palette's classes from forms that it wrote, and
prints platform/ui/core/WrittenOrder.cpp:

    scripts/written-order.py [FOLDER] > platform/ui/core/WrittenOrder.cpp && scripts/format.sh

FOLDER holds the forms, as the walk of scripts/form-walk.sh takes them: by default the folder that KELM_FORM_CORPUS
names, or else the one that the walk uses beside the checkout.

The class library publishes some properties of a class in another order than by name, and a form that the IDE writes
follows the class's order: a combo box's Style comes before its Anchors, its Items after its events. Each object of
a form text gives the order of the properties that it holds; where two orders disagree the one that more objects show
counts, and what no object shows together keeps the order of the rule that PublishedOrder follows without a list. A
class whose forms agree with that rule gets no list.
"""
import collections
import os
import re
import sys

# The classes of the palette (platform/ui/StandardClasses.cpp), the form and the frame being roots of other names.
PALETTE = """TAction TActionList TBevel TBitBtn TButton TButtonedEdit TCheckBox TCheckListBox TColorBox TColorDialog
TComboBox TComboBoxEx TDateTimePicker TEdit TFontDialog TGroupBox TImage TImageList TLabel TLinkLabel TListBox TListView
TMainMenu TMemo TMenuItem TOpenDialog TOpenPictureDialog TPageControl TPaintBox TPanel TPopupMenu TPrintDialog
TPrinterSetupDialog TProgressBar TRadioButton TRadioGroup TSaveDialog TScrollBar TScrollBox TShape TSpeedButton TSpinEdit
TSplitter TStatusBar TStringGrid TTabControl TTabSet TTabSheet TTimer TToolBar TToolButton TTreeView TUpDown""".split()

# As PublishedOrder ranks them: these first, the others by name, the events last.
FIRST = ["tag", "alignwithmargins", "left", "top", "width", "height", "cursor", "hint", "margins"]


def rank(name):
    lower = name.lower()
    if lower in FIRST:
        return (0, FIRST.index(lower), "")
    return (2 if re.match(r"On[A-Z]", name) else 1, 0, lower)


def objects(folder):
    """Each object's class and the names of the properties that its own lines hold, in their order."""
    for directory, _, files in sorted(os.walk(folder)):
        for file in sorted(files):
            if not file.lower().endswith(".dfm"):
                continue
            data = open(os.path.join(directory, file), "rb").read()
            if data[:4] == b"TPF0" or data[:1] == b"\xff":
                continue
            stack = []
            for line in data.decode("cp1252", "replace").splitlines():
                if header := re.match(r"^(\s*)(object|inherited|inline)\s+\w*\s*:\s*(\w+)", line, re.I):
                    stack.append((len(header.group(1)), header.group(3), []))
                elif re.match(r"^\s*end\s*$", line, re.I) and stack:
                    _, name, properties = stack.pop()
                    yield name, properties
                elif (value := re.match(r"^(\s*)([A-Za-z_][\w.]*)\s*=", line)) and stack:
                    indent, _, properties = stack[-1]
                    name = value.group(2).split(".")[0]
                    if len(value.group(1)) == indent + 2 and name not in properties:
                        properties.append(name)


def learned_order(sequences):
    before = collections.Counter()
    names = set()
    for properties in sequences:
        names.update(properties)
        for i, first in enumerate(properties):
            for second in properties[i + 1 :]:
                before[(first, second)] += 1
    order = []
    left = set(names)
    while left:
        free = [a for a in left if not any(before[(b, a)] > before[(a, b)] for b in left if b != a)]
        chosen = min(free or left, key=rank)
        order.append(chosen)
        left.remove(chosen)
    return order


def main():
    beside = os.path.join(os.path.dirname(__file__), "../../shared/corpus/forms")
    folder = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("KELM_FORM_CORPUS", beside)
    sequences = collections.defaultdict(list)
    for name, properties in objects(folder):
        if name in PALETTE:
            sequences[name].append(properties)
    print("// Written by scripts/written-order.py from forms that the IDE wrote; run it again rather than edit this.")
    print('#include "platform/ui/core/WrittenOrder.h"')
    print()
    print("namespace Kelm {")
    print("namespace {")
    print()
    print("struct TWrittenOrder")
    print("{")
    print("    std::string_view ClassName;")
    print("    std::vector<std::string_view> Names;")
    print("};")
    print()
    print("const std::vector<TWrittenOrder>& WrittenOrders()")
    print("{")
    print("    static const std::vector<TWrittenOrder> orders{")
    for name in sorted(sequences):
        order = learned_order(sequences[name])
        if order == sorted(order, key=rank):
            continue
        print(f'        {{"{name}", {{{", ".join(chr(34) + n + chr(34) for n in order)}}}}},')
    print("    };")
    print("    return orders;")
    print("}")
    print()
    print("} // namespace")
    print()
    print("const std::vector<std::string_view>* WrittenOrderOf(std::string_view AClassName)")
    print("{")
    print("    for (const auto& order : WrittenOrders())")
    print("        if (order.ClassName == AClassName)")
    print("            return &order.Names;")
    print("    return nullptr;")
    print("}")
    print()
    print("} // namespace Kelm")


if __name__ == "__main__":
    main()
