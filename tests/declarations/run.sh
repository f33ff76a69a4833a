#!/usr/bin/env bash
# Compiles the Windows release's Pascal unit or C# class with its test
# program against the built Linux libtemprix.so, and runs it over the shared
# case tables.  Each compiles in a second or two.
# usage: run.sh pascal|csharp SOURCE_DIR WORK_DIR LIBRARY_DIR CASES_JSON_PROGRAM
set -euo pipefail
lang=$1 src=$2 work=$3 libdir=$4 cases_json=$5
mkdir -p "$work"
"$cases_json" >"$work/cases.json"
case $lang in
  pascal)
    mkdir -p "$work/units"
    # -Mdelphi: the mode the unit is written for; -Sew: a warning fails.
    fpc -Mdelphi -Sew -vw -Fu"$src/packaging/windows" -FU"$work/units" -Fl"$libdir" \
      -k-rpath="$libdir" -o"$work/tables_test" "$src/tests/declarations/tables_test.pas" >"$work/fpc.log" ||
      { cat "$work/fpc.log"; exit 1; }
    "$work/tables_test" "$work/cases.json"
    ;;
  csharp)
    mcs -warnaserror -nologo -out:"$work/TablesTest.exe" \
      "$src/packaging/windows/Temprix.cs" "$src/tests/declarations/TablesTest.cs"
    # "temprix.dll" of the DllImports is found as libtemprix.so on Linux.
    LD_LIBRARY_PATH=$libdir mono "$work/TablesTest.exe" "$work/cases.json"
    ;;
  *) echo "run.sh: no language $lang" >&2; exit 2 ;;
esac
