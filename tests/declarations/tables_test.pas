{ The Delphi/Free Pascal unit packaging/windows/Temprix.pas against the
  shared behaviour tables (tests/cases, printed as JSON by temprix_cases_json),
  compiled with fpc -Mdelphi and bound to the Linux libtemprix.so, whose
  exports take the same widths as the DLL's: a parameter declared with the
  wrong width or by the wrong reference gives wrong answers here.  The
  row's settings go to the profile through the host API (declared below,
  not part of the unit).
  usage: tables_test CASES.json }
program tables_test;

uses SysUtils, Classes, fpjson, jsonparser, Temprix;

function temprix_profile_set(Section, Key, Value: PAnsiChar): Integer; cdecl;
  external 'temprix' name 'temprix_profile_set';
procedure temprix_profile_clear; cdecl; external 'temprix' name 'temprix_profile_clear';
function temprix_strings_set(Instance: Pointer; Id: SmallInt; Text: PAnsiChar): Integer; cdecl;
  external 'temprix' name 'temprix_strings_set';

var
  Failures, Checked: Integer;
  Cases: TJSONObject;

{ JSON texts carry one byte per character U+0000..U+00FF; fpjson hands them
  over as UTF-8, so fold each back to its byte. }
function Latin1(const U: AnsiString): AnsiString;
var
  I, N: Integer;
  C: Byte;
begin
  SetLength(Result, Length(U));
  N := 0;
  I := 1;
  while I <= Length(U) do
  begin
    C := Ord(U[I]);
    if (C >= $C0) and (I < Length(U)) then
    begin
      C := ((C and $1F) shl 6) or (Ord(U[I + 1]) and $3F);
      Inc(I);
    end;
    Inc(N);
    Result[N] := AnsiChar(C);
    Inc(I);
  end;
  SetLength(Result, N);
end;

function IsNull(Row: TJSONObject; const Name: string): Boolean;
begin
  Result := Row.Find(Name).JSONType = jtNull;
end;

function Text(Row: TJSONObject; const Name: string): AnsiString;
begin
  Result := Latin1(AnsiString(Row.Strings[Name]));
end;

function Rows(const Name: string): TJSONArray;
begin
  Result := Cases.Arrays[Name];
  if Result.Count = 0 then
  begin
    WriteLn('FAIL table ', Name, ' is empty');
    Inc(Failures);
  end;
end;

procedure Expect(Ok: Boolean; const Table, What, Got, Want: string);
begin
  Inc(Checked);
  if not Ok then
  begin
    WriteLn('FAIL ', Table, ': ', What, ': got ', Got, ', want ', Want);
    Inc(Failures);
  end;
end;

{ The row's pattern and separator as profile keys (null: key absent). }
procedure ApplySettings(Row: TJSONObject);
var
  Pattern, Separator: AnsiString;
begin
  temprix_profile_clear;
  if not IsNull(Row, 'pattern') then
  begin
    Pattern := Text(Row, 'pattern');
    temprix_profile_set('intl', 'sShortDate', PAnsiChar(Pattern));
  end;
  if not IsNull(Row, 'separator') then
  begin
    Separator := Text(Row, 'separator');
    temprix_profile_set('intl', 'sDate', PAnsiChar(Separator));
  end;
  INITDATE;
end;

procedure TestText;
var
  I, N, Day: Integer;
  Row: TJSONObject;
  Buffer: array[0..TEMPRIX_DATE_TEXT_MAX - 1] of AnsiChar;
  Input: AnsiString;
  Len: SmallInt;
begin
  for I := 0 to Rows('strdate').Count - 1 do
  begin
    Row := Cases.Arrays['strdate'].Objects[I];
    ApplySettings(Row);
    Len := STRDATE(Buffer, Row.Integers['month'], Row.Integers['day'], Row.Integers['year']);
    Expect((AnsiString(Buffer) = Text(Row, 'expected')) and (Len = Length(Text(Row, 'expected'))),
      'STRDATE', Row.Strings['what'], string(Buffer), Row.Strings['expected']);
  end;
  for I := 0 to Rows('todate').Count - 1 do
  begin
    Row := Cases.Arrays['todate'].Objects[I];
    ApplySettings(Row);
    Len := TODATE(Buffer, Row.Integers['day_number']);
    Expect((AnsiString(Buffer) = Text(Row, 'expected')) and (Len = Row.Integers['length']),
      'TODATE', Row.Strings['what'], string(Buffer), Row.Strings['expected']);
  end;
  for I := 0 to Rows('tojul').Count - 1 do
  begin
    Row := Cases.Arrays['tojul'].Objects[I];
    ApplySettings(Row);
    SETBASEYEAR(Row.Integers['century']);
    if IsNull(Row, 'text') then
      N := TOJUL(nil)
    else
    begin
      Input := Text(Row, 'text');
      N := TOJUL(PAnsiChar(Input));
    end;
    SETBASEYEAR(19);
    Expect(N = Row.Integers['expected'], 'TOJUL', Row.Strings['what'], IntToStr(N),
      IntToStr(Row.Integers['expected']));
  end;
  for I := 0 to Rows('setbaseyear').Count - 1 do
  begin
    Row := Cases.Arrays['setbaseyear'].Objects[I];
    SETBASEYEAR(19);
    N := SETBASEYEAR(Row.Integers['century']);
    Expect(N = Row.Integers['expected'], 'SETBASEYEAR', Row.Strings['what'], IntToStr(N),
      IntToStr(Row.Integers['expected']));
    { A refused century changes nothing: the base century is still 19. }
    N := SETBASEYEAR(19);
    if Row.Integers['expected'] = -1 then
      Expect(N = 19, 'SETBASEYEAR', Row.Strings['what'] + ' (kept)', IntToStr(N), '19');
  end;
  for I := 0 to Rows('lastday').Count - 1 do
  begin
    Row := Cases.Arrays['lastday'].Objects[I];
    ApplySettings(Row);
    FillChar(Buffer, SizeOf(Buffer), 0);
    StrPCopy(Buffer, Text(Row, 'text'));
    Day := LASTDAYOFMONTH(Buffer);
    Expect((Day = Row.Integers['expected']) and (AnsiString(Buffer) = Text(Row, 'rewritten')),
      'LASTDAYOFMONTH', Row.Strings['what'], IntToStr(Day) + ' ' + string(Buffer),
      IntToStr(Row.Integers['expected']) + ' ' + Row.Strings['rewritten']);
  end;
  temprix_profile_clear;
  INITDATE;
end;

procedure TestCalendar;
var
  I, N: Integer;
  Row: TJSONObject;
  M, D, Y: SmallInt;
  Buffer: array[0..31] of AnsiChar;
  Module: Integer;
begin
  for I := 0 to Rows('tojulian').Count - 1 do
  begin
    Row := Cases.Arrays['tojulian'].Objects[I];
    N := ToJulian(Row.Integers['month'], Row.Integers['day'], Row.Integers['year']);
    Expect(N = Row.Integers['expected'], '_TOJULIAN', Row.Strings['what'], IntToStr(N),
      IntToStr(Row.Integers['expected']));
  end;
  for I := 0 to Rows('fromjulian').Count - 1 do
  begin
    Row := Cases.Arrays['fromjulian'].Objects[I];
    M := -7; D := -7; Y := -7;
    N := FromJulian(M, D, Y, Row.Integers['day_number']);
    Expect((M = Row.Integers['month']) and (D = Row.Integers['day']) and (Y = Row.Integers['year'])
      { the Julian Day Number, or 0 where the parts are zeros (no date) }
      and (((Row.Integers['month'] = 0) and (N = 0))
           or (N = Row.Integers['day_number'] + 2299161)),
      '_FROMJULIAN', Row.Strings['what'], Format('%d/%d/%d %d', [M, D, Y, N]),
      Format('%d/%d/%d', [Row.Integers['month'], Row.Integers['day'], Row.Integers['year']]));
  end;
  for I := 0 to Rows('leap').Count - 1 do
  begin
    Row := Cases.Arrays['leap'].Objects[I];
    N := ISLEAPYEAR(Row.Integers['year']);
    Expect(N = Row.Integers['leap'], 'ISLEAPYEAR', IntToStr(Row.Integers['year']), IntToStr(N),
      IntToStr(Row.Integers['leap']));
  end;
  for I := 0 to Rows('daysinmonth').Count - 1 do
  begin
    Row := Cases.Arrays['daysinmonth'].Objects[I];
    N := DAYSINMONTH(Row.Integers['month'], Row.Integers['year']);
    Expect(N = Row.Integers['expected'], 'DAYSINMONTH',
      Format('%d/%d', [Row.Integers['month'], Row.Integers['year']]), IntToStr(N),
      IntToStr(Row.Integers['expected']));
  end;
  for I := 0 to Rows('dayofweek').Count - 1 do
  begin
    Row := Cases.Arrays['dayofweek'].Objects[I];
    N := DAYOFWEEK(Row.Integers['day_number']);
    Expect(N = Row.Integers['expected'], 'DAYOFWEEK', IntToStr(Row.Integers['day_number']),
      IntToStr(N), IntToStr(Row.Integers['expected']));
  end;
  for I := 0 to Rows('yearname').Count - 1 do
  begin
    Row := Cases.Arrays['yearname'].Objects[I];
    N := YEARNAME(Row.Integers['day_number']);
    Expect(N = Row.Integers['expected'], 'YEARNAME', IntToStr(Row.Integers['day_number']),
      IntToStr(N), IntToStr(Row.Integers['expected']));
  end;
  { DAYNAMEEX reads a string table: the English names of DAYNAME, put at
    ids 200 + weekday, so both tables of names must agree. }
  for I := 0 to 6 do
    temprix_strings_set(@Module, 200 + I, DAYNAME(I + 7));
  for I := 0 to Rows('dayname').Count - 1 do
  begin
    Row := Cases.Arrays['dayname'].Objects[I];
    Expect(AnsiString(DAYNAME(Row.Integers['day_number'])) = Text(Row, 'expected'), 'DAYNAME',
      IntToStr(Row.Integers['day_number']), string(DAYNAME(Row.Integers['day_number'])),
      Row.Strings['expected']);
    FillChar(Buffer, SizeOf(Buffer), 'x');
    N := DAYNAMEEX(@Module, 200, Buffer, SizeOf(Buffer), Row.Integers['day_number']);
    Expect((AnsiString(Buffer) = Text(Row, 'expected')) and (N = Length(Text(Row, 'expected'))),
      'DAYNAMEEX', IntToStr(Row.Integers['day_number']), string(Buffer), Row.Strings['expected']);
  end;
  Expect(WEP(0) = 1, 'WEP', 'always 1', IntToStr(WEP(0)), '1');
end;

var
  Source: TStringList;
begin
  if ParamCount <> 1 then
  begin
    WriteLn('usage: tables_test CASES.json');
    Halt(2);
  end;
  Source := TStringList.Create;
  Source.LoadFromFile(ParamStr(1));
  Cases := GetJSON(Source.Text) as TJSONObject;
  Source.Free;
  Failures := 0;
  Checked := 0;
  TestText;
  TestCalendar;
  WriteLn('Pascal declarations: ', Checked, ' rows checked, ', Failures, ' failed');
  if (Failures > 0) or (Checked = 0) then
    Halt(1);
end.
