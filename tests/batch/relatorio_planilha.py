#!/usr/bin/env python3
"""Reads back what ven118-pdf wrote for one layout: the detail lines and grand totals the PDF
prints (words placed by pdftotext -bbox into the layout's columns) and the rows, totals and
filter lines of the spreadsheet (openpyxl). Prints both as JSON, normalised alike: weights
with three decimals, other numbers plain, dates dd/mm/yyyy; and, for the spreadsheet, the
number formats its cells of numbers and dates carry, by column heading. An empty sheet reads
as no rows at all.

usage: relatorio_planilha.py analitico|sintetico FILE.pdf FILE.xlsx
"""
import datetime
import html
import json
import re
import subprocess
import sys

import openpyxl

MARGIN_MM = 8.0
PT_PER_MM = 72 / 25.4

# Heading, left and width in millimetres of each detail column, as the layouts print them.
COLUMNS = {
    "analitico": [("Produto", 0.8, 13.8), ("Descrição", 15.6, 79.4), ("ID Rastreio", 98.1, 16.9),
                  ("Lote", 123.1, 20.7), ("Anvisa", 145.8, 16.9), ("ID Pallet", 170.7, 10.8),
                  ("Validade", 183.7, 15.3), ("Volumes", 202.5, 13.0), ("Peças", 216.8, 8.7),
                  ("Etiqueta", 226.6, 18.2), ("Peso", 245.8, 16.7), ("Peso Bruto", 263.5, 16.7)],
    "sintetico": [("Produto", 0.8, 13.8), ("Descrição", 15.6, 80.4), ("ID Rastreio", 97.5, 16.7),
                  ("Lote", 119.4, 23.3), ("Anvisa", 145.6, 16.7), ("ID Pallet", 169.6, 12.2),
                  ("Validade", 183.7, 15.3), ("Volumes", 210.7, 13.0), ("Peças", 225.0, 8.7),
                  ("Peso", 245.8, 16.7), ("Peso Bruto", 263.5, 16.7)],
}
TOTALS = ["Volumes", "Peças", "Peso", "Peso Bruto"]
WEIGHTS = {"Peso", "Peso Bruto"}
DATE = re.compile(r"^\d\d/\d\d/\d{4}$")
WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">(.*?)</word>')


def weight(text):
    """A printed weight ("1.234,500", "-0,250") as three decimals, separators aside."""
    digits = re.sub(r"[^0-9]", "", text)
    sign = "-" if text.startswith("-") else ""
    return "%s%d.%s" % (sign, int(digits) // 1000, digits[-3:].rjust(3, "0"))


def pdf_lines(path, columns):
    """Per page, the lines of words as {column heading: text}, top to bottom."""
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], check=True, capture_output=True, text=True).stdout
    boxes = [(name, (MARGIN_MM + left) * PT_PER_MM, (MARGIN_MM + left + width) * PT_PER_MM)
             for name, left, width in columns]
    pages = []
    for page in out.split("<page ")[1:]:
        lines = {}
        for x0, y0, x1, text in WORD.findall(page):
            centre = (float(x0) + float(x1)) / 2
            for name, left, right in boxes:
                if left <= centre <= right:
                    words = lines.setdefault(round(float(y0), 1), {}).setdefault(name, [])
                    words.append((float(x0), html.unescape(text)))
        pages.append([{name: " ".join(w for _, w in sorted(words)) for name, words in line.items()}
                      for _, line in sorted(lines.items())])
    return pages


def pdf_side(path, columns):
    names = [name for name, _, _ in columns]
    pages = pdf_lines(path, columns)
    rows = []
    for page in pages:
        for line in page:
            if DATE.match(line.get("Validade", "")):
                rows.append([printed(name, line.get(name, "")) for name in names])
    totals = [line for line in pages[-1] if all(name in line for name in TOTALS) and "Validade" not in line]
    total = [printed(name, totals[-1][name]) for name in TOTALS] if totals else []
    return rows, total


def printed(name, text):
    if name in WEIGHTS and text:
        return weight(text)
    return text.replace(",", ".") if re.match(r"^-?\d+,\d+$", text) else text


def cell(name, value):
    if value is None:
        return ""
    if isinstance(value, datetime.datetime):
        if value.time() == datetime.time(0, 0):
            return value.strftime("%d/%m/%Y")
        return value.strftime("%d/%m/%Y %H:%M")
    if isinstance(value, (int, float)):
        if name in WEIGHTS:
            return "%.3f" % value
        return str(int(value)) if float(value).is_integer() else repr(float(value))
    return str(value)


def xlsx_side(path, columns):
    # A file object: the reader judges a file name by its extension, and the option may give another.
    book = openpyxl.load_workbook(open(path, "rb"), read_only=True)
    sheet = book.worksheets[0]
    cells = [list(row) for row in sheet.iter_rows()]
    table = [[c.value for c in row] for row in cells]
    if not any(v is not None for row in table for v in row):
        return {"sheets": book.sheetnames, "empty": True}
    headings = [name for name, _, _ in columns]
    start = next(i for i, row in enumerate(table) if headings[0] in row and headings[-1] in row)
    heading_row = table[start]
    places = [heading_row.index(name) for name in headings]
    rows, total, types = [], [], set()
    for row in table[start + 1:]:
        if row[0] == "Total Geral":
            total = [cell(name, row[heading_row.index(name)]) for name in TOTALS]
            break
        rows.append([cell(name, row[place]) for name, place in zip(headings, places)])
        for name, place in zip(headings, places):
            if row[place] is not None:
                types.add("%s:%s" % (name, type(row[place]).__name__))
    filters = [[str(a), "" if b is None else str(b)] for a, b, *_ in table[1:start] if a]
    formats = {}
    for row in cells[start + 1:]:
        for place, c in enumerate(row):
            if place < len(heading_row) and heading_row[place] and isinstance(c.value, (int, float, datetime.datetime)):
                formats.setdefault(heading_row[place], set()).add(c.number_format)
    client = heading_row.index("Cliente")
    clients = sorted({cell("Cliente", row[client]) for row in table[start + 1:] if row[0] != "Total Geral"})
    return {"sheets": book.sheetnames, "title": [str(v) for v in table[0] if v], "headings":
            [str(v) for v in heading_row if v], "filters": filters, "rows": rows, "total": total,
            "types": sorted(types), "clients": clients,
            "formats": {name: sorted(f) for name, f in formats.items()}}


def main():
    layout, pdf, xlsx = sys.argv[1:4]
    columns = COLUMNS[layout]
    rows, total = pdf_side(pdf, columns)
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True, text=True).stdout
    json.dump({"pdf": {"rows": rows, "total": total, "text": text}, "xlsx": xlsx_side(xlsx, columns)},
              sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
