inherited NoteDlg: TNoteDlg
  Caption = 'New note'
  inherited ButtonPanel: TPanel
    inherited OkButton: TButton
      Caption = 'Add'
    end
  end
  object TitleLabel: TLabel
    Left = 12
    Top = 16
    Width = 30
    Height = 15
    Caption = 'Title:'
  end
  object TitleEdit: TEdit
    Left = 72
    Top = 12
    Width = 276
    Height = 23
    TabOrder = 1
  end
  object TextMemo: TMemo
    Left = 12
    Top = 44
    Width = 336
    Height = 104
    TabOrder = 2
  end
end
