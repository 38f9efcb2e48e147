object BaseDlg: TBaseDlg
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Dialog'
  ClientHeight = 200
  ClientWidth = 360
  Position = poOwnerFormCenter
  object ButtonPanel: TPanel
    Left = 0
    Top = 159
    Width = 360
    Height = 41
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 0
    object OkButton: TButton
      Left = 184
      Top = 8
      Width = 80
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
      TabOrder = 0
    end
    object CancelButton: TButton
      Left = 272
      Top = 8
      Width = 80
      Height = 25
      Cancel = True
      Caption = 'Cancel'
      ModalResult = 2
      TabOrder = 1
    end
  end
end
