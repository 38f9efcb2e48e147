{ Keeps a list of notes in a window: a menu, two pages, a dialog for a new note and an about box. }
program Notes;

uses
  Vcl.Forms,
  Main in 'Main.pas' {MainForm},
  SummaryFrame in 'SummaryFrame.pas' {Summary: TFrame},
  BaseDialog in 'BaseDialog.pas' {BaseDlg},
  NoteDialog in 'NoteDialog.pas' {NoteDlg},
  AboutBox in 'AboutBox.pas' {About};

{$R *.res}

begin
  Application.Initialize;
  Application.CreateForm(TMainForm, MainForm);
  Application.Run;
end.
