"""Reads a workbook written by the spreadsheet layer with openpyxl, a reader of its own, and
checks sheets, visibility, cells, merges, number formats and charts.
Usage: check_with_openpyxl.py <write_sample_workbook>"""

import os
import subprocess
import sys
import tempfile

import openpyxl


def main():
    writer = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "sample.xlsx")
        subprocess.run([writer, path], check=True)
        book = openpyxl.load_workbook(path)
        failures = []

        def expect(what, actual, expected):
            if actual != expected:
                failures.append(f"{what}: {actual!r} != {expected!r}")

        expect("sheet names", book.sheetnames, ["Data", "Library", "Report", "Extra", "_chart_values"])
        expect("visibility", [s.sheet_state for s in book],
               ["hidden", "hidden", "visible", "visible", "hidden"])
        expect("active sheet", book.active.title, "Report")

        data = book["Data"]
        expect("numeric text stored as number", data["C2"].value, 1)
        expect("its type", data["C2"].data_type, "n")
        expect("text kept with blanks", data["C3"].value, "  试验  ")
        expect("decimal", data["C4"].value, 0.125)
        expect("boolean", data["D4"].value, True)

        report = book["Report"]
        merges = sorted(str(r) for r in report.merged_cells.ranges)
        expect("merges", merges, ["A5:D5", "G6:X6"])
        expect("copied formula keeps its absolute reference", report["A6"].value, "=Data!$C$2")
        expect("copied text formula", report["B6"].value, '=Data!$C$3&""')
        expect("copied label", report["A5"].value, "标题")
        expect("copied font", (report["A5"].font.b, report["A5"].font.sz), (True, 14))
        expect("copied border", report["A5"].border.bottom.style, "thin")
        expect("number format", report["S5"].number_format, "yyyy-m-d h:mm")
        expect("interior colour", report["G6"].fill.fgColor.rgb[-6:], "008080")
        expect("row height", report.row_dimensions[3].height, 30)
        expect("A4, one page wide (any number of pages high)",
               (str(report.page_setup.paperSize), str(report.page_setup.fitToHeight),
                report.sheet_properties.pageSetUpPr.fitToPage), ("9", "0", True))

        charts = report._charts
        expect("chart count", len(charts), 3)
        expect("chart types", [c.tagname for c in charts], ["scatterChart"] * 3)
        expect("scatter styles", [c.scatterStyle for c in charts], ["smoothMarker", "lineMarker", "smoothMarker"])
        expect("series counts", [len(c.series) for c in charts], [1, 2, 1])
        expect("series reference", charts[0].series[0].xVal.numRef.f, "Data!$B$69:$B$73")
        expect("log axis", charts[0].x_axis.scaling.logBase, 10)
        expect("marker", charts[1].series[0].marker.symbol, "diamond")
        expect("series name from formula text", charts[1].series[1].tx.v, "曲线")

        if failures:
            print("\n".join(failures))
            sys.exit(1)
        print("openpyxl read the workbook as written")


main()
