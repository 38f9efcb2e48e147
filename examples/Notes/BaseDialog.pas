{ The dialogs' common part: a row of buttons at the bottom. }
unit BaseDialog;

interface

uses
  System.Classes, Vcl.Controls, Vcl.Forms, Vcl.StdCtrls, Vcl.ExtCtrls;

type
  TBaseDlg = class(TForm)
    ButtonPanel: TPanel;
    OkButton: TButton;
    CancelButton: TButton;
  end;

implementation

{$R *.dfm}

end.
