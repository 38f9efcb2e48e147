{ Checks the invoice's arithmetic. The exit code is the number of failed checks. }
program InvoiceTests;

{$IFDEF MSWINDOWS}{$APPTYPE CONSOLE}{$ENDIF}

uses
  TinyMoney,
  InvoiceModel in '..\Invoice\InvoiceModel.pas';

procedure Check(const AWhat: string; AActual: TCents; const AExpected: string);
begin
  if FormatMoney(AActual) = AExpected then
    Writeln('ok      ', AWhat)
  else
  begin
    Writeln('FAILED  ', AWhat, ': ', FormatMoney(AActual), ' instead of ', AExpected);
    ExitCode := ExitCode + 1;
  end;
end;

var
  Bill: TInvoice;
begin
  Bill := TInvoice.Create('Test');
  try
    Bill.Add('Screw', 1, '0.02', trStandard);
    Bill.Add('Nut', 1, '0.02', trStandard);
    Bill.Add('Manual', 2, '5', trReduced);
    Check('tax is rounded once for each rate', Bill.TaxAt(trStandard), '0.01');
    Check('the total includes both rates', Bill.Total, '10.75');
  finally
    Bill.Free;
  end;
end.
