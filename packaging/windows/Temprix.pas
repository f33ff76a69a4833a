{ Temprix.pas -- the fifteen exports of temprix.dll for Delphi and Free Pascal.

  One unit for both DLLs: stdcall is the convention of the 32-bit DLL and is
  ignored on x64, where there is only one.  Widths follow the export table:
  SmallInt is 16-bit and Integer 32-bit on Win32 and Win64 alike.  Text is
  PAnsiChar (from Delphi 2009 PChar is a wide string); a buffer the library
  writes into needs TEMPRIX_DATE_TEXT_MAX characters.  Free Pascal needs
  -Mdelphi (or -Mobjfpc).  Outside Windows the same unit binds the Linux
  library libtemprix.so, whose exports take the same types. }
unit Temprix;

interface

{$IFDEF MSWINDOWS}
uses Windows;
{$ENDIF}

const
{$IFDEF MSWINDOWS}
  TemprixDll = 'temprix.dll';
{$ELSE}
  TemprixDll = 'temprix';          { libtemprix.so }
{$ENDIF}
  TEMPRIX_DATE_TEXT_MAX = 25;      { bytes of the longest printed text, NUL included }
  TEMPRIX_LAST_DAY = 11390164;     { day number of 31 December 32767 }

type
  { The module whose string table DAYNAMEEX reads: an HINSTANCE on Windows
    (HInstance for the program itself). }
{$IFDEF MSWINDOWS}
  TTemprixInstance = HINST;
{$ELSE}
  TTemprixInstance = Pointer;
{$ENDIF}

function WEP(ExitCode: SmallInt): SmallInt; stdcall; external TemprixDll name 'WEP';
function DAYNAME(DayNumber: Integer): PAnsiChar; stdcall; external TemprixDll name 'DAYNAME';
function DAYSINMONTH(Month, Year: SmallInt): SmallInt; stdcall; external TemprixDll name 'DAYSINMONTH';
function FromJulian(var Month, Day, Year: SmallInt; DayNumber: Integer): Integer;
  stdcall; external TemprixDll name '_FROMJULIAN';
function ISLEAPYEAR(Year: SmallInt): SmallInt; stdcall; external TemprixDll name 'ISLEAPYEAR';
function TODATE(Buffer: PAnsiChar; DayNumber: Integer): SmallInt; stdcall; external TemprixDll name 'TODATE';
function TOJUL(Text: PAnsiChar): Integer; stdcall; external TemprixDll name 'TOJUL';
function ToJulian(Month, Day, Year: SmallInt): Integer; stdcall; external TemprixDll name '_TOJULIAN';
function YEARNAME(DayNumber: Integer): SmallInt; stdcall; external TemprixDll name 'YEARNAME';
function STRDATE(Buffer: PAnsiChar; Month, Day, Year: SmallInt): SmallInt;
  stdcall; external TemprixDll name 'STRDATE';
function DAYOFWEEK(DayNumber: Integer): SmallInt; stdcall; external TemprixDll name 'DAYOFWEEK';
procedure INITDATE; stdcall; external TemprixDll name 'INITDATE';
function LASTDAYOFMONTH(Text: PAnsiChar): Integer; stdcall; external TemprixDll name 'LASTDAYOFMONTH';
function SETBASEYEAR(Century: SmallInt): SmallInt; stdcall; external TemprixDll name 'SETBASEYEAR';
function DAYNAMEEX(Instance: TTemprixInstance; BaseId: SmallInt; Buffer: PAnsiChar;
  Capacity: SmallInt; DayNumber: Integer): SmallInt; stdcall; external TemprixDll name 'DAYNAMEEX';

implementation

end.
