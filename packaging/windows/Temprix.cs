// Temprix.cs -- the fifteen exports of temprix.dll for C# (P/Invoke).
//
// short is 16-bit and int 32-bit, as the export table has them.  A 32-bit
// process (platform target x86, or AnyCPU with "Prefer 32-bit") loads the
// x86 DLL, a 64-bit process the x64 one, where StdCall is ignored.  A buffer
// the library writes into is a StringBuilder of capacity DateTextMax; the
// marshaller passes it in and copies it back.  DAYNAME returns the library's
// own constant text: it is an IntPtr, read with Marshal.PtrToStringAnsi
// (DayName below); declared as string, the marshaller would free it.
using System;
using System.Runtime.InteropServices;
using System.Text;

public static class Temprix
{
    const string Dll = "temprix.dll";
    public const int DateTextMax = 25;      // TEMPRIX_DATE_TEXT_MAX, NUL included
    public const int LastDay = 11390164;    // TEMPRIX_LAST_DAY: 31 December 32767

    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern short WEP(short exitCode);
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern IntPtr DAYNAME(int dayNumber);
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern short DAYSINMONTH(short month, short year);
    [DllImport(Dll, EntryPoint = "_FROMJULIAN", CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern int FromJulian(out short month, out short day, out short year, int dayNumber);
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern short ISLEAPYEAR(short year);
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern short TODATE(StringBuilder buffer, int dayNumber);
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern int TOJUL(string text);
    [DllImport(Dll, EntryPoint = "_TOJULIAN", CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern int ToJulian(short month, short day, short year);
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern short YEARNAME(int dayNumber);
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern short STRDATE(StringBuilder buffer, short month, short day, short year);
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern short DAYOFWEEK(int dayNumber);
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern void INITDATE();
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern int LASTDAYOFMONTH(StringBuilder text);
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern short SETBASEYEAR(short century);
    [DllImport(Dll, CallingConvention = CallingConvention.StdCall, CharSet = CharSet.Ansi, ExactSpelling = true)]
    public static extern short DAYNAMEEX(IntPtr instance, short baseId, StringBuilder buffer, short capacity, int dayNumber);

    // The weekday name of a day number as a string: "" for 0 or less.
    public static string DayName(int dayNumber)
    {
        return Marshal.PtrToStringAnsi(DAYNAME(dayNumber));
    }
}
