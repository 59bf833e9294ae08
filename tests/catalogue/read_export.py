#!/usr/bin/python3
"""Reads an exported grid back with readers this project did not write and
prints its rows as JSON lists of strings: numbers shortest, dates
"YYYY-MM-DD HH:MM:SS", empty cells "".

usage: read_export.py FORMAT FILE   (FORMAT: xlsx xls csv html xml txt)
"""
import csv
import datetime
import html.parser
import json
import sys
import xml.etree.ElementTree as ET


def number(value):
    value = float(value)
    return str(int(value)) if value.is_integer() else repr(value)


def moment(value):
    return value.strftime("%Y-%m-%d %H:%M:%S")


def typed(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, (int, float)):
        return number(value)
    if isinstance(value, datetime.datetime):
        return moment(value)
    return str(value)


def read_xlsx(path):
    import openpyxl
    sheet = openpyxl.load_workbook(path).active
    rows = [[typed(cell.value) for cell in row] for row in sheet.iter_rows()]
    bold = [cell.font.b for cell in next(sheet.iter_rows())]
    if not all(bold):
        raise SystemExit("title row is not bold")
    return rows


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path)
    sheet = book.sheet_by_index(0)
    rows = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_DATE:
                row.append(moment(xlrd.xldate.xldate_as_datetime(cell.value, book.datemode)))
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                row.append(number(cell.value))
            elif cell.ctype == xlrd.XL_CELL_EMPTY:
                row.append("")
            else:
                row.append(cell.value)
        rows.append(row)
    return rows


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        text = f.read()
    if not text.startswith("\ufeff"):
        raise SystemExit("no byte-order mark")
    return list(csv.reader(text[1:].splitlines(keepends=True), strict=True))


def read_plain_csv(path):
    with open(path, newline="", encoding="utf-8-sig") as f:
        return list(csv.reader(f, strict=True))


class TableParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell = [], None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""
        elif tag == "br" and self.cell is not None:
            self.cell += "\n"

    def handle_endtag(self, tag):
        if tag in ("td", "th"):
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def read_html(path):
    with open(path, encoding="utf-8") as f:
        parser = TableParser()
        parser.feed(f.read())
        parser.close()
    return parser.rows


def read_xml(path):
    ns = {"ss": "urn:schemas-microsoft-com:office:spreadsheet"}
    root = ET.parse(path).getroot()
    rows = []
    for row in root.findall("ss:Worksheet/ss:Table/ss:Row", ns):
        values = []
        for cell in row.findall("ss:Cell", ns):
            data = cell.find("ss:Data", ns)
            if data is None:
                values.append("")
                continue
            kind = data.get("{urn:schemas-microsoft-com:office:spreadsheet}Type")
            text = data.text or ""
            if kind == "Number":
                values.append(number(text))
            elif kind == "DateTime":
                values.append(moment(datetime.datetime.fromisoformat(text)))
            else:
                values.append(text)
        rows.append(values)
    return rows


def read_txt(path):
    with open(path, newline="", encoding="utf-8") as f:
        text = f.read()
    if not text.startswith("\ufeff"):
        raise SystemExit("no byte-order mark")
    return [line.split("\t") for line in text[1:].split("\r\n")[:-1]]


READERS = {"xlsx": read_xlsx, "xls": read_xls, "csv": read_csv, "plaincsv": read_plain_csv,
           "html": read_html, "xml": read_xml, "txt": read_txt}

if __name__ == "__main__":
    json.dump(READERS[sys.argv[1]](sys.argv[2]), sys.stdout, ensure_ascii=False)
