{ The main window: the notes on one page, their summary in a frame on the other. }
unit Main;

interface

uses
  System.Classes, Vcl.Controls, Vcl.Forms, Vcl.Menus, Vcl.ComCtrls, SummaryFrame;

type
  TMainForm = class(TForm)
    MainMenu1: TMainMenu;
    FileMenu: TMenuItem;
    NewNoteItem: TMenuItem;
    AboutItem: TMenuItem;
    ExitItem: TMenuItem;
    Pages: TPageControl;
    NotesPage: TTabSheet;
    NotesList: TListView;
    SummaryPage: TTabSheet;
    Summary: TSummary;
    StatusBar1: TStatusBar;
    procedure NewNoteItemClick(Sender: TObject);
    procedure AboutItemClick(Sender: TObject);
    procedure ExitItemClick(Sender: TObject);
  private
    FCount: Integer;
  end;

var
  MainForm: TMainForm;

implementation

uses
  NoteDialog, AboutBox;

{$R *.dfm}

procedure TMainForm.NewNoteItemClick(Sender: TObject);
var
  Dialog: TNoteDlg;
begin
  Dialog := TNoteDlg.Create(Self);
  try
    if Dialog.ShowModal = mrOk then
    begin
      Inc(FCount);
      StatusBar1.SimpleText := Dialog.TitleEdit.Text;
    end;
  finally
    Dialog.Free;
  end;
end;

procedure TMainForm.AboutItemClick(Sender: TObject);
var
  Box: TAbout;
begin
  Box := TAbout.Create(Self);
  try
    Box.ShowModal;
  finally
    Box.Free;
  end;
end;

procedure TMainForm.ExitItemClick(Sender: TObject);
begin
  Close;
end;

end.
