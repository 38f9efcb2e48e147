unit A.B; {$IFDEF X} (* c *) interface uses &Type, C.D; // e
const S = 'a''b'#13; N = $FF + 1.5e3;
implementation uses F in 'f.pas' {Form: TForm}; end.
