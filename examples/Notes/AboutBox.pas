{ Says what the program is. Its form is stored in the binary format. }
unit AboutBox;

interface

uses
  System.Classes, Vcl.Controls, Vcl.Forms, Vcl.StdCtrls;

type
  TAbout = class(TForm)
    NameLabel: TLabel;
    CloseButton: TButton;
  end;

implementation

{$R *.dfm}

end.
