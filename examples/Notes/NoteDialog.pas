{ Asks for a new note's title and text; its buttons come from the base dialog. }
unit NoteDialog;

interface

uses
  System.Classes, Vcl.Controls, Vcl.Forms, Vcl.StdCtrls, BaseDialog;

type
  TNoteDlg = class(TBaseDlg)
    TitleLabel: TLabel;
    TitleEdit: TEdit;
    TextMemo: TMemo;
  end;

implementation

{$R *.dfm}

end.
