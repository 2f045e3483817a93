"""Reads the sample CT workbooks with openpyxl, a reader of its own, and checks how the report
sheet prints from what the file holds: A4 paper, one page wide, a page break after each footer,
every page (its rows' heights as written, the default height where none is) within the paper's
height less the top and bottom margins at full size, and no chart across a break.
Usage: check_printed_pages_with_openpyxl.py <write_report_samples> <template.xlsx>"""

import os
import subprocess
import sys
import tempfile

import openpyxl

A4_PAPER = 9
A4_HEIGHT = 297 / 25.4 * 72  # points
EMU_PER_POINT = 12700
FOOTER_NOTE = "本报告仅对所测互感器负责。"


def row_height(sheet, row):
    dimension = sheet.row_dimensions.get(row)
    if dimension is not None and dimension.hidden:
        return 0.0
    if dimension is not None and dimension.ht is not None:
        return float(dimension.ht)
    return float(sheet.sheet_format.defaultRowHeight)


def row_top(sheet, row):
    """Distance in points from the top of row 1 to the top of `row` (1-based)."""
    return sum(row_height(sheet, r) for r in range(1, row))


def check(path, failures):
    name = os.path.basename(path)
    sheet = openpyxl.load_workbook(path)["Report"]

    def expect(what, ok):
        if not ok:
            failures.append(f"{name}: {what}")

    expect(f"paper {sheet.page_setup.paperSize} is not A4", int(sheet.page_setup.paperSize) == A4_PAPER)
    expect("not fitted to the page width", bool(sheet.sheet_properties.pageSetUpPr.fitToPage))
    expect("fitted to a number of pages tall", int(sheet.page_setup.fitToHeight or 0) == 0)

    footers = [c.row for c in sheet["A"] if c.value == FOOTER_NOTE]
    breaks = sorted(b.id for b in sheet.row_breaks.brk)
    expect(f"breaks {breaks} are not after the footers {footers}", breaks == footers)

    margins = sheet.page_margins
    printable = A4_HEIGHT - 72 * (float(margins.top) + float(margins.bottom))
    first = 1
    pages = []
    for last in breaks:
        pages.append((first, last))
        first = last + 1
    for first, last in pages:
        height = row_top(sheet, last + 1) - row_top(sheet, first)
        expect(f"rows {first} to {last} are {height:.1f} pt, the page holds {printable:.1f}",
               height <= printable + 1e-6)

    for chart in sheet._charts:
        anchor = chart.anchor
        top_row = anchor._from.row + 1
        bottom = row_top(sheet, anchor.to.row + 1) + anchor.to.rowOff / EMU_PER_POINT
        for first, last in pages:
            if first <= top_row <= last:
                expect(f"the chart at row {top_row} runs past the page break after row {last}",
                       bottom <= row_top(sheet, last + 1) + 1e-6)


def main():
    writer, template = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([writer, template, folder], check=True, stdout=subprocess.DEVNULL)
        books = sorted(f for f in os.listdir(folder) if f.startswith("CT_"))
        if not books:
            failures.append("no CT sample workbook written")
        for book in books:
            check(os.path.join(folder, book), failures)
    for failure in failures:
        print(failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
