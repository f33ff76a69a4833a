Attribute VB_Name = "Temprix"
' temprix.bas -- the fifteen exports of the 32-bit temprix.dll (x86\) for
' Visual Basic 6 and VBA in 32-bit Office.  For VBA in 64-bit Office, import
' temprix64.bas instead, with the x64 DLL.
'
' VB's Integer is 16-bit and Long 32-bit, as the export table has them.  A
' ByVal ... As String parameter passes a pointer to an ANSI copy of the
' string, which VB copies back after the call: a buffer the library writes
' into must be a pre-sized string (String(25, 0)), cut at its first NUL
' afterwards.  VB names cannot start with "_": the two raw conversions are
' FromJulian and ToJulian, bound by Alias.  Put temprix.dll beside the
' program or document, or give its full path after Lib.
Option Explicit

Public Const TEMPRIX_DATE_TEXT_MAX As Integer = 25   ' bytes of the longest printed text, NUL included
Public Const TEMPRIX_LAST_DAY As Long = 11390164     ' day number of 31 December 32767

Public Declare Function WEP Lib "temprix.dll" Alias "WEP" (ByVal ExitCode As Integer) As Integer
Public Declare Function DAYNAME Lib "temprix.dll" Alias "DAYNAME" (ByVal DayNumber As Long) As Long
Public Declare Function DAYSINMONTH Lib "temprix.dll" Alias "DAYSINMONTH" ( _
    ByVal Month As Integer, ByVal Year As Integer) As Integer
Public Declare Function FromJulian Lib "temprix.dll" Alias "_FROMJULIAN" ( _
    Month As Integer, Day As Integer, Year As Integer, ByVal DayNumber As Long) As Long
Public Declare Function ISLEAPYEAR Lib "temprix.dll" Alias "ISLEAPYEAR" (ByVal Year As Integer) As Integer
Public Declare Function TODATE Lib "temprix.dll" Alias "TODATE" ( _
    ByVal Buffer As String, ByVal DayNumber As Long) As Integer
Public Declare Function TOJUL Lib "temprix.dll" Alias "TOJUL" (ByVal Text As String) As Long
Public Declare Function ToJulian Lib "temprix.dll" Alias "_TOJULIAN" ( _
    ByVal Month As Integer, ByVal Day As Integer, ByVal Year As Integer) As Long
Public Declare Function YEARNAME Lib "temprix.dll" Alias "YEARNAME" (ByVal DayNumber As Long) As Integer
Public Declare Function STRDATE Lib "temprix.dll" Alias "STRDATE" ( _
    ByVal Buffer As String, ByVal Month As Integer, ByVal Day As Integer, _
    ByVal Year As Integer) As Integer
Public Declare Function DAYOFWEEK Lib "temprix.dll" Alias "DAYOFWEEK" (ByVal DayNumber As Long) As Integer
Public Declare Sub INITDATE Lib "temprix.dll" Alias "INITDATE" ()
Public Declare Function LASTDAYOFMONTH Lib "temprix.dll" Alias "LASTDAYOFMONTH" ( _
    ByVal Text As String) As Long
Public Declare Function SETBASEYEAR Lib "temprix.dll" Alias "SETBASEYEAR" ( _
    ByVal Century As Integer) As Integer
Public Declare Function DAYNAMEEX Lib "temprix.dll" Alias "DAYNAMEEX" ( _
    ByVal hInstance As Long, ByVal BaseId As Integer, ByVal Buffer As String, _
    ByVal Capacity As Integer, ByVal DayNumber As Long) As Integer

' DAYNAME returns a pointer to the library's constant text: copy it, never
' declare the result As String (VB would take it for a string of its own).
Private Declare Function lstrlenA Lib "kernel32" (ByVal Text As Long) As Long
Private Declare Function lstrcpyA Lib "kernel32" (ByVal Dest As String, ByVal Source As Long) As Long

' The weekday name of a day number: "" for 0 or less.
Public Function DayNameText(ByVal DayNumber As Long) As String
    Dim p As Long
    p = DAYNAME(DayNumber)
    DayNameText = String(lstrlenA(p), 0)
    lstrcpyA DayNameText, p
End Function

' The date text of a day number in the user's short-date format.
Public Function DateText(ByVal DayNumber As Long) As String
    Dim s As String
    s = String(TEMPRIX_DATE_TEXT_MAX, 0)
    DateText = Left$(s, TODATE(s, DayNumber))
End Function

' The last day of the month of Text, as date text; its day number goes to
' DayNumber (0, and Text unchanged, when Text names no real date).
Public Function MonthEnd(ByVal Text As String, DayNumber As Long) As String
    Dim s As String
    s = Text & String(TEMPRIX_DATE_TEXT_MAX, 0)   ' room for the rewritten text
    DayNumber = LASTDAYOFMONTH(s)
    MonthEnd = Left$(s, InStr(s, vbNullChar) - 1)
End Function
