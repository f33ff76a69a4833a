// The C# class packaging/windows/Temprix.cs against the shared behaviour
// tables (tests/cases, printed as JSON by temprix_cases_json), compiled with
// Mono's mcs and bound by P/Invoke to the Linux libtemprix.so, whose exports
// take the same widths as the DLL's: a parameter declared with the wrong
// width, or a buffer marshalled the wrong way, gives wrong answers here.
// The row's settings go to the profile through the host API (declared
// below, not part of the class).  Mono marshals CharSet.Ansi text as UTF-8
// on Linux, where Windows uses the ANSI code page: the rows whose text is
// not ASCII are left to the Pascal test, which passes bytes.
// usage: mono TablesTest.exe CASES.json
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.InteropServices;
using System.Text;

static class HostApi
{
    [DllImport("temprix.dll", ExactSpelling = true)]
    public static extern int temprix_profile_set(string section, string key, string value);
    [DllImport("temprix.dll", ExactSpelling = true)]
    public static extern void temprix_profile_clear();
    [DllImport("temprix.dll", ExactSpelling = true)]
    public static extern int temprix_strings_set(IntPtr instance, short id, IntPtr text);
}

// Just enough JSON for the tables: objects, arrays, strings, integers, null.
class Json
{
    readonly string s;
    int i;
    Json(string text) { s = text; }
    public static object Parse(string text) { var j = new Json(text); return j.Value(); }

    void Blank() { while (i < s.Length && char.IsWhiteSpace(s[i])) i++; }
    object Value()
    {
        Blank();
        switch (s[i])
        {
            case '{':
                var o = new Dictionary<string, object>();
                i++; Blank();
                if (s[i] == '}') { i++; return o; }
                while (true)
                {
                    Blank(); var key = (string)Value(); Blank(); i++;  // ':'
                    o[key] = Value(); Blank();
                    if (s[i++] == '}') return o;
                }
            case '[':
                var a = new List<object>();
                i++; Blank();
                if (s[i] == ']') { i++; return a; }
                while (true)
                {
                    a.Add(Value()); Blank();
                    if (s[i++] == ']') return a;
                }
            case '"':
                var b = new StringBuilder();
                for (i++; s[i] != '"'; i++)
                {
                    if (s[i] != '\\') { b.Append(s[i]); continue; }
                    i++;
                    if (s[i] == 'u') { b.Append((char)int.Parse(s.Substring(i + 1, 4), NumberStyles.HexNumber)); i += 4; }
                    else b.Append(s[i]);
                }
                i++;
                return b.ToString();
            case 'n': i += 4; return null;
            default:
                int start = i;
                while (i < s.Length && (s[i] == '-' || char.IsDigit(s[i]))) i++;
                return long.Parse(s.Substring(start, i - start), CultureInfo.InvariantCulture);
        }
    }
}

static class TablesTest
{
    static Dictionary<string, object> cases;
    static int failures, checkedRows, skipped;

    static List<Dictionary<string, object>> Rows(string name)
    {
        var rows = new List<Dictionary<string, object>>();
        foreach (var row in (List<object>)cases[name]) rows.Add((Dictionary<string, object>)row);
        if (rows.Count == 0) { Console.WriteLine("FAIL table " + name + " is empty"); failures++; }
        return rows;
    }

    static int Int(Dictionary<string, object> row, string name) { return checked((int)(long)row[name]); }
    static short Short(Dictionary<string, object> row, string name) { return checked((short)(long)row[name]); }
    static string Str(Dictionary<string, object> row, string name) { return (string)row[name]; }

    static bool Ascii(string text)
    {
        if (text == null) return true;
        foreach (char c in text) if (c > 127) return false;
        return true;
    }

    static void Expect(bool ok, string table, object what, object got, object want)
    {
        checkedRows++;
        if (ok) return;
        Console.WriteLine("FAIL {0}: {1}: got {2}, want {3}", table, what, got, want);
        failures++;
    }

    // The row's pattern and separator as profile keys (null: key absent).
    static void ApplySettings(Dictionary<string, object> row)
    {
        HostApi.temprix_profile_clear();
        if (Str(row, "pattern") != null) HostApi.temprix_profile_set("intl", "sShortDate", Str(row, "pattern"));
        if (Str(row, "separator") != null) HostApi.temprix_profile_set("intl", "sDate", Str(row, "separator"));
        Temprix.INITDATE();
    }

    static void TestText()
    {
        var buffer = new StringBuilder(Temprix.DateTextMax);
        foreach (var row in Rows("strdate"))
        {
            ApplySettings(row);
            short n = Temprix.STRDATE(buffer, Short(row, "month"), Short(row, "day"), Short(row, "year"));
            Expect(buffer.ToString() == Str(row, "expected") && n == Str(row, "expected").Length,
                   "STRDATE", row["what"], buffer, Str(row, "expected"));
        }
        foreach (var row in Rows("todate"))
        {
            ApplySettings(row);
            short n = Temprix.TODATE(buffer, Int(row, "day_number"));
            Expect(buffer.ToString() == Str(row, "expected") && n == Int(row, "length"),
                   "TODATE", row["what"], buffer, Str(row, "expected"));
        }
        foreach (var row in Rows("tojul"))
        {
            if (!Ascii(Str(row, "text")) || !Ascii(Str(row, "pattern"))) { skipped++; continue; }
            ApplySettings(row);
            Temprix.SETBASEYEAR(Short(row, "century"));
            int n = Temprix.TOJUL(Str(row, "text"));
            Temprix.SETBASEYEAR(19);
            Expect(n == Int(row, "expected"), "TOJUL", row["what"], n, Int(row, "expected"));
        }
        foreach (var row in Rows("setbaseyear"))
        {
            Temprix.SETBASEYEAR(19);
            short n = Temprix.SETBASEYEAR(Short(row, "century"));
            Expect(n == Int(row, "expected"), "SETBASEYEAR", row["what"], n, Int(row, "expected"));
            short kept = Temprix.SETBASEYEAR(19);
            if (Int(row, "expected") == -1)
                Expect(kept == 19, "SETBASEYEAR", row["what"] + " (kept)", kept, 19);
        }
        foreach (var row in Rows("lastday"))
        {
            ApplySettings(row);
            var text = new StringBuilder(Str(row, "text"), Temprix.DateTextMax);
            int day = Temprix.LASTDAYOFMONTH(text);
            Expect(day == Int(row, "expected") && text.ToString() == Str(row, "rewritten"),
                   "LASTDAYOFMONTH", row["what"], day + " " + text, Int(row, "expected") + " " + Str(row, "rewritten"));
        }
        HostApi.temprix_profile_clear();
        Temprix.INITDATE();
    }

    static void TestCalendar()
    {
        foreach (var row in Rows("tojulian"))
        {
            int n = Temprix.ToJulian(Short(row, "month"), Short(row, "day"), Short(row, "year"));
            Expect(n == Int(row, "expected"), "_TOJULIAN", row["what"], n, Int(row, "expected"));
        }
        foreach (var row in Rows("fromjulian"))
        {
            short m, d, y;
            int n = Temprix.FromJulian(out m, out d, out y, Int(row, "day_number"));
            // the Julian Day Number, or 0 where the parts are zeros (no date)
            bool jdn = (Int(row, "month") == 0 && n == 0) || n == Int(row, "day_number") + 2299161;
            Expect(m == Int(row, "month") && d == Int(row, "day") && y == Int(row, "year") && jdn,
                   "_FROMJULIAN", row["what"], m + "/" + d + "/" + y + " " + n,
                   Int(row, "month") + "/" + Int(row, "day") + "/" + Int(row, "year"));
        }
        foreach (var row in Rows("leap"))
        {
            short n = Temprix.ISLEAPYEAR(Short(row, "year"));
            Expect(n == Int(row, "leap"), "ISLEAPYEAR", Int(row, "year"), n, Int(row, "leap"));
        }
        foreach (var row in Rows("daysinmonth"))
        {
            short n = Temprix.DAYSINMONTH(Short(row, "month"), Short(row, "year"));
            Expect(n == Int(row, "expected"), "DAYSINMONTH", Int(row, "month") + "/" + Int(row, "year"), n, Int(row, "expected"));
        }
        foreach (var row in Rows("dayofweek"))
        {
            short n = Temprix.DAYOFWEEK(Int(row, "day_number"));
            Expect(n == Int(row, "expected"), "DAYOFWEEK", Int(row, "day_number"), n, Int(row, "expected"));
        }
        foreach (var row in Rows("yearname"))
        {
            short n = Temprix.YEARNAME(Int(row, "day_number"));
            Expect(n == Int(row, "expected"), "YEARNAME", Int(row, "day_number"), n, Int(row, "expected"));
        }
        // DAYNAMEEX reads a string table: the English names of DAYNAME, put
        // at ids 200 + weekday, so both tables of names must agree.
        IntPtr module = Marshal.AllocHGlobal(1);
        for (int k = 0; k < 7; k++) HostApi.temprix_strings_set(module, (short)(200 + k), Temprix.DAYNAME(k + 7));
        var name = new StringBuilder(32);
        foreach (var row in Rows("dayname"))
        {
            string got = Temprix.DayName(Int(row, "day_number"));
            Expect(got == Str(row, "expected"), "DAYNAME", Int(row, "day_number"), got, Str(row, "expected"));
            short n = Temprix.DAYNAMEEX(module, 200, name, (short)name.Capacity, Int(row, "day_number"));
            Expect(name.ToString() == Str(row, "expected") && n == Str(row, "expected").Length,
                   "DAYNAMEEX", Int(row, "day_number"), name, Str(row, "expected"));
        }
        Marshal.FreeHGlobal(module);
        Expect(Temprix.WEP(0) == 1, "WEP", "always 1", Temprix.WEP(0), 1);
    }

    static int Main(string[] args)
    {
        if (args.Length != 1) { Console.WriteLine("usage: mono TablesTest.exe CASES.json"); return 2; }
        cases = (Dictionary<string, object>)Json.Parse(File.ReadAllText(args[0], Encoding.UTF8));
        TestText();
        TestCalendar();
        Console.WriteLine("C# declarations: {0} rows checked, {1} failed, {2} non-ASCII rows left to the Pascal test",
                          checkedRows, failures, skipped);
        return failures > 0 || checkedRows == 0 ? 1 : 0;
    }
}
