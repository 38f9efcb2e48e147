object MainForm: TMainForm
  Left = 0
  Top = 0
  Caption = 'Notes'
  ClientHeight = 360
  ClientWidth = 520
  Menu = MainMenu1
  object Pages: TPageControl
    Left = 0
    Top = 0
    Width = 520
    Height = 341
    ActivePage = NotesPage
    Align = alClient
    TabOrder = 0
    object NotesPage: TTabSheet
      Caption = 'Notes'
      object NotesList: TListView
        Left = 0
        Top = 0
        Width = 512
        Height = 313
        Align = alClient
        Columns = <
          item
            Caption = 'Title'
            Width = 320
          end
          item
            Caption = 'Written'
            Width = 160
          end>
        TabOrder = 0
        ViewStyle = vsReport
      end
    end
    object SummaryPage: TTabSheet
      Caption = 'Summary'
      inline Summary: TSummary
        Width = 512
        Height = 313
        Align = alClient
      end
    end
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 341
    Width = 520
    Height = 19
    SimplePanel = True
  end
  object MainMenu1: TMainMenu
    Left = 448
    Top = 32
    object FileMenu: TMenuItem
      Caption = '&File'
      object NewNoteItem: TMenuItem
        Caption = '&New note...'
        OnClick = NewNoteItemClick
      end
      object AboutItem: TMenuItem
        Caption = '&About...'
        OnClick = AboutItemClick
      end
      object ExitItem: TMenuItem
        Caption = 'E&xit'
        OnClick = ExitItemClick
      end
    end
  end
end
