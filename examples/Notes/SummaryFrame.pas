{ How many notes there are: a frame that the main window embeds. }
unit SummaryFrame;

interface

uses
  System.Classes, Vcl.Controls, Vcl.Forms, Vcl.StdCtrls;

type
  TSummary = class(TFrame)
    CountLabel: TLabel;
    CountEdit: TEdit;
  end;

implementation

{$R *.dfm}

end.
