inherited Form1: TForm1
  Left = -8
  Width = 70000
  Caption = 'It'#39's '#8364
  Hint = ''
  Font.Style = [fsBold, fsItalic]
  Visible = True
  Ratio = 0.500000000000000000
  object Bar: TStatusBar [1]
    Lines.Strings = (
      'one'
      'two')
    Panels = <
      item
        Width = 300
      end>
    Data = {00FF}
  end
end
