object Summary: TSummary
  Left = 0
  Top = 0
  Width = 320
  Height = 120
  TabOrder = 0
  object CountLabel: TLabel
    Left = 16
    Top = 20
    Width = 90
    Height = 15
    Caption = 'Notes so far:'
  end
  object CountEdit: TEdit
    Left = 120
    Top = 16
    Width = 80
    Height = 23
    ReadOnly = True
    TabOrder = 0
    Text = '0'
  end
end
