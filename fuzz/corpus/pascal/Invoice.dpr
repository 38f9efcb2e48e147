{ Prints a sample invoice. A price on the command line adds a delivery charge. }
program Invoice;

{$IFDEF MSWINDOWS}{$APPTYPE CONSOLE}{$ENDIF}

uses
  SysUtils,
  InvoiceModel in 'InvoiceModel.pas',
  InvoiceReport in 'InvoiceReport.pas';

procedure Run;
var
  Bill: TInvoice;
begin
  Bill := TInvoice.Create('Ada Example');
  try
    Bill.Add('Keyboard', 1, '49.90', trStandard);
    Bill.Add('Cable', 3, '4.50', trStandard);
    Bill.Add('Pascal handbook', 2, '24.95', trReduced);
    if ParamCount > 0 then
      Bill.Add('Delivery', 1, ParamStr(1), trStandard);
    PrintInvoice(Bill);
  finally
    Bill.Free;
  end;
end;

begin
  try
    Run;
  except
    on E: Exception do
    begin
      Writeln('Error: ', E.Message);
      ExitCode := 1;
    end;
  end;
end.
