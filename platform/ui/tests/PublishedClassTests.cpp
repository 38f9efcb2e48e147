// What the palette's classes publish, which the designer's tools list and stored forms hold: what the class library
// publishes of them, whatever they derive from here.
#include "platform/runtime/Text.h"
#include "platform/ui/Colors.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/FormStreaming.h"
#include "platform/ui/testing/UiTest.h"

#include <memory>
#include <optional>

namespace Kelm::Testing {
namespace {

using PublishedClasses = TUiTest;

enum TShapeOfClass {
    /// A control with a window of its own: a place in the tab order and keys.
    scWindowed,
    /// A window that takes no focus: a status bar, a page.
    scUnfocused,
    /// Drawn on its parent's window.
    scGraphic,
    /// Shows nothing on the form.
    scNonVisual,
};

struct TClassRow
{
    const char* Name;
    TShapeOfClass Shape;
    /// The colour that a new one shows, where the class publishes one; nothing for one that publishes none.
    std::optional<TColor> Color = std::nullopt;
};

// The windows' rows give the colour of those that have one of their own; those that follow their parent's start
// from clDefault, which draws that. The form and the frame are roots, which the table leaves out.
const TClassRow Rows[] = {
    {"TAction", scNonVisual},
    {"TActionList", scNonVisual},
    {"TBevel", scGraphic, clDefault},
    {"TBitBtn", scWindowed},
    {"TButton", scWindowed},
    {"TButtonedEdit", scWindowed, clWindow},
    {"TCheckBox", scWindowed, clDefault},
    {"TCheckListBox", scWindowed, clWindow},
    {"TColorBox", scWindowed, clWindow},
    {"TColorDialog", scNonVisual, clBlack},
    {"TComboBox", scWindowed, clWindow},
    {"TComboBoxEx", scWindowed, clWindow},
    {"TDataModule", scNonVisual},
    {"TDateTimePicker", scWindowed, clWindow},
    {"TEdit", scWindowed, clWindow},
    {"TFontDialog", scNonVisual},
    {"TGroupBox", scWindowed, clDefault},
    {"TImage", scGraphic, clDefault},
    {"TImageList", scNonVisual},
    {"TLabel", scGraphic, clDefault},
    {"TListBox", scWindowed, clWindow},
    {"TListView", scWindowed, clWindow},
    {"TMainMenu", scNonVisual},
    {"TMemo", scWindowed, clWindow},
    {"TMenuItem", scNonVisual},
    {"TOpenDialog", scNonVisual},
    {"TOpenPictureDialog", scNonVisual},
    {"TPageControl", scWindowed, clDefault},
    {"TPaintBox", scGraphic, clDefault},
    {"TPanel", scWindowed, clBtnFace},
    {"TPopupMenu", scNonVisual},
    {"TPrintDialog", scNonVisual},
    {"TPrinterSetupDialog", scNonVisual},
    {"TProgressBar", scWindowed, clDefault},
    {"TRadioButton", scWindowed, clDefault},
    {"TRadioGroup", scWindowed, clDefault},
    {"TSaveDialog", scNonVisual},
    {"TScrollBar", scWindowed, clDefault},
    {"TScrollBox", scWindowed, clDefault},
    {"TShape", scGraphic, clDefault},
    {"TSpeedButton", scGraphic, clDefault},
    {"TSpinEdit", scWindowed, clWindow},
    {"TSplitter", scGraphic, clDefault},
    {"TStatusBar", scUnfocused, clDefault},
    {"TStringGrid", scWindowed, clWindow},
    {"TTabControl", scWindowed, clDefault},
    {"TTabSet", scWindowed, clDefault},
    {"TTabSheet", scUnfocused, clDefault},
    {"TTimer", scNonVisual},
    {"TToolBar", scWindowed, clDefault},
    {"TToolButton", scGraphic, clDefault},
    {"TTreeView", scWindowed, clWindow},
    {"TUpDown", scWindowed, clDefault},
};

/// Left out: the roots, and a link label, which is a window in the class library and a drawn label here.
constexpr std::string_view NotTabled[] = {"TForm", "TFrame", "TLinkLabel"};

TEST_F(PublishedClasses, PublishWhatTheClassLibraryPublishesAndStartFromItsColours)
{
    const TScopedClassGroup group(cgVcl);
    for (const auto* info : RegisteredClasses()) {
        if (info->Group != cgVcl || !info->Create || !info->InheritsFrom("TComponent") ||
            std::ranges::find(NotTabled, std::string_view(info->Name)) != std::end(NotTabled))
            continue;
        const auto row = std::ranges::find_if(Rows, [&](const TClassRow& ARow) { return info->Name == ARow.Name; });
        if (row == std::end(Rows)) {
            ADD_FAILURE() << info->Name << " of the palette is missing from the table";
            continue;
        }
        const bool windowed = row->Shape == scWindowed;
        for (const auto* name : {"TabOrder", "TabStop"})
            EXPECT_EQ(info->FindProperty(name) != nullptr, windowed) << info->Name << "." << name;
        for (const auto* name : {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"})
            if (row->Shape != scUnfocused) {
                EXPECT_EQ(info->FindProperty(name) != nullptr, windowed) << info->Name << "." << name;
            }

        const auto* color = info->FindProperty("Color");
        EXPECT_EQ(color != nullptr, row->Color.has_value()) << info->Name << ".Color";
        if (!color || !row->Color)
            continue;
        const std::unique_ptr<TComponent> component(info->Create(nullptr));
        StartFromDefaults(*component);
        EXPECT_EQ(static_cast<TColor>(std::get<std::int64_t>(color->Get(*component))), *row->Color)
            << info->Name << ".Color";
    }
}

} // namespace
} // namespace Kelm::Testing
