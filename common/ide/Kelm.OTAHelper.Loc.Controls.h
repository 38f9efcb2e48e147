// Translates the controls of a form or frame, by keys made of its class name and their names. Main thread only.
//
//     TfrmEdit.frmEdit             the form's own caption        TfrmEdit.cmbKind.Item0     a list's items
//     TfrmEdit.lblName             a caption                     TfrmEdit.lvLinks.Column0   a column's caption
//     TfrmEdit.edtName.Hint        a hint                        TfrmEdit.edtName.TextHint  an empty edit's prompt
//
// The English text that a control has is the default, and an empty text is never translated.
#pragma once

namespace Kelm {

class TComponent;

/// The root and the named components it owns; a nested frame translates its own.
void LocalizeComponents(TComponent& ARoot);

/// Only the item lists.
void LocalizeFrameItems(TComponent& AFrame);

} // namespace Kelm
