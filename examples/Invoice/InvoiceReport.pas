{ Prints an invoice. Define SHOW_TAX to list the tax of each rate. }
unit InvoiceReport;

interface

uses
  InvoiceModel;

procedure PrintInvoice(AInvoice: TInvoice);

implementation

uses
  SysUtils, TinyMoney;

procedure PrintRow(const AText: string; AAmount: TCents);
begin
  Writeln(Format('%-32s %10s', [AText, FormatMoney(AAmount)]));
end;

procedure PrintTax(AInvoice: TInvoice);
{$IFDEF SHOW_TAX}
var
  Rate: TTaxRate;
begin
  for Rate := Low(TTaxRate) to High(TTaxRate) do
    PrintRow(Format('Tax at %d%%', [TaxPercent[Rate]]), AInvoice.TaxAt(Rate));
end;
{$ELSE}
begin
  PrintRow('Tax', AInvoice.TaxAt(trStandard) + AInvoice.TaxAt(trReduced));
end;
{$ENDIF}

procedure PrintInvoice(AInvoice: TInvoice);
var
  Index: Integer;
  Line: TInvoiceLine;
begin
  Writeln('Invoice for ', AInvoice.Customer);
  for Index := 0 to AInvoice.Count - 1 do
  begin
    Line := AInvoice.Lines[Index];
    PrintRow(Format('%d x %s', [Line.Quantity, Line.Article]), Line.Quantity * Line.UnitPrice);
  end;
  PrintTax(AInvoice);
  PrintRow('Total', AInvoice.Total);
end;

end.
