"""Reads the sample CT and PT workbooks with openpyxl, a reader of its own, and checks what the
charts of the report and summary sheets are: type, series ranges and names, titles, log axes
and legend.
Usage: check_report_charts_with_openpyxl.py <write_report_samples> <template.xlsx>"""

import os
import subprocess
import sys
import tempfile

import openpyxl


def title(chart):
    if not chart.title or not chart.title.tx or not chart.title.tx.rich:
        return None
    return "".join(r.t for p in chart.title.tx.rich.p for r in (p.r or []))


def series(chart):
    out = []
    for s in chart.series:
        name = s.tx.strRef.f if s.tx and s.tx.strRef else (s.tx.v if s.tx else None)
        x = s.xVal.numRef.f if s.xVal and s.xVal.numRef else None
        y = s.yVal.numRef.f if s.yVal and s.yVal.numRef else None
        out.append((name, x, y))
    return out


def log_axes(chart):
    return (chart.x_axis.scaling.logBase, chart.y_axis.scaling.logBase)


def main():
    writer, template = sys.argv[1], sys.argv[2]
    failures = []

    def expect(what, actual, expected):
        if actual != expected:
            failures.append(f"{what}: {actual!r} != {expected!r}")

    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([writer, template, folder], check=True)

        def book(name):
            return openpyxl.load_workbook(os.path.join(folder, name))

        # A P CT: error charts at B56 and B79, excitation chart, the two error curves.
        p = book("CT_P_1.xlsx")
        # "_chart_values" holds the numbers of the lower limit series (read at build time).
        expect("P sheets", p.sheetnames,
               ["Sheet1", "Sheet2", "Report", "Report_simple", "_chart_values"])
        report = p["Report"]._charts
        expect("P report charts", [title(c) for c in report],
               ["比差图表", "角差图表", None, "10%误差曲线", "5%误差曲线"])
        expect("P ratio series", [s[0] for s in series(report[0])], ["+5P", "-5P", "15VA"])
        expect("P ratio measured", series(report[0])[2][1:], ("Sheet1!$F$405", "Sheet1!$G$57"))
        expect("P excitation style", report[2].scatterStyle, "smoothMarker")
        expect("P excitation series", series(report[2]),
               [("励磁曲线", "Sheet1!$B$69:$B$88", "Sheet1!$C$69:$C$88"),
                ("拐点:385.2V,  0.0315A", "Sheet1!$D$37", "Sheet1!$D$36")])
        expect("P excitation log axes", log_axes(report[2]), (10.0, 10.0))
        expect("P excitation legend", report[2].legend.position, "b")
        expect("P 10 % curve", series(report[3]),
               [("曲线", "Sheet1!$C$125:$C$224", "Sheet1!$B$125:$B$224")])
        expect("P 10 % curve legend", report[3].legend.position, "b")
        expect("P curve anchors", [(c.anchor._from.row + 1, c.anchor._from.col + 1) for c in report],
               [(56, 2), (79, 2), (119, 2), (181, 1), (232, 1)])
        summary = p["Report_simple"]._charts
        expect("P summary charts", [title(c) for c in summary], [None, "10%误差曲线", "5%误差曲线"])
        expect("P summary anchors", [(c.anchor._from.row + 1, c.anchor._from.col + 1) for c in summary],
               [(16, 1), (36, 1), (36, 14)])

        # An M CT of class 0.2S: limit curves from the class limit rows, names from cells.
        m = book("CT_M_1.xlsx")
        report = m["Report"]._charts
        expect("M report charts", [title(c) for c in report], ["比差图表", "角差图表", None])
        expect("M ratio style", report[0].scatterStyle, "lineMarker")
        expect("M ratio series", series(report[0]),
               [("+0.2S", "Sheet1!$C$350:$G$350", "Sheet1!$C$359:$G$359"),
                ("-0.2S", "Sheet1!$C$350:$G$350", "Sheet1!$C$360:$G$360"),
                ("15VA", "Sheet1!$D$55:$H$55", "Sheet1!$D$57:$H$57"),
                ("3.75VA", "Sheet1!$D$55:$H$55", "Sheet1!$D$58:$H$58")])
        expect("M name cells", [m["Sheet1"][c].value for c in ("C340", "D340", "G340", "H340")],
               ["+0.2S", "-0.2S", "+0.2S", "-0.2S"])
        expect("M name cells are texts", m["Sheet1"]["C340"].data_type, "s")
        summary = m["Report_simple"]._charts
        expect("M summary charts", [title(c) for c in summary], ["比差图表", "角差图表"])
        expect("M summary phase measured X", series(summary[1])[2][1], "Sheet1!$D$61:$H$61")

        # A TPY CT with excitation and ratio: the visible report ends after the excitation page.
        tpy = book("CT_TPY_1.xlsx")
        expect("TPY sheets", tpy.sheetnames,
               ["Sheet1", "Sheet2", "Report", "Report_simple", "Report_extra", "_chart_values"])
        expect("TPY visibility", [s.sheet_state for s in tpy],
               ["hidden", "hidden", "visible", "visible", "hidden", "hidden"])
        expect("TPY report charts", len(tpy["Report"]._charts), 3)
        expect("TPY extra charts", len(tpy["Report_extra"]._charts), 5)
        expect("TPY report ends", tpy["Report"].max_row < 150, True)

        # The PT workbook: "Report" first, its excitation chart over the PT rows.
        pt = book("PT__N_3.xlsx")
        expect("PT sheets", pt.sheetnames[0], "Report")
        charts = pt["Report"]._charts
        expect("PT charts", len(charts), 1)
        expect("PT series", series(charts[0]),
               [("励磁曲线", "Sheet1!$C$251:$C$270", "Sheet1!$B$251:$B$270")])
        expect("PT log axes", log_axes(charts[0]), (10.0, 10.0))
        expect("PT cells", [pt["Sheet1"][c].value for c in ("B230", "C230", "C249")],
               ["报告: ", "N", "0.2188 Ω"])

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
