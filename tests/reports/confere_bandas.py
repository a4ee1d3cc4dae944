#!/usr/bin/env python3
"""Checks a printed VEN118 report against its band rules, from the text of its pages alone.

Reads the pages as `pdftotext -layout` gives them (from a PDF, or that text saved in a file)
and replays over every invoice, product and page, reprinted invoice headers included, the
four values the layouts carry between bands and the visibility they give the totals:

  invoice header, each time it prints (reprints too): the previous key and load list become
      empty, both flags false; the visibility of the bands is left as it was;
  product header, at the start of each product group: invoice flag := (previous load list
      equals this row's load list); the invoice total band is visible exactly when it is true;
  detail line: key := load list followed by product code; code and description print only
      when key differs from the previous key; product flag := (key equals the previous key);
      previous key := key, previous load list := the line's; the product total band is
      visible exactly when the product flag is true;
  a footer band prints with the visibility last set before it; the grand totals always print.

The product header of a product that begins at the top of a page runs after the reprinted
invoice header, and so sees the state that header cleared.

It reports every page and group where the printed codes, product totals, invoice totals or
grand totals differ from what the rules ask, and the sums the printed totals carry. The text
shows no load list on a line, so a line is taken to belong to the load list its invoice header
prints (the report is ordered by load list, then invoice), and a line without a code to the
product above it: a code hidden where a product began shows as totals summing the wrong lines.

usage: confere_bandas.py [--json] FILE.pdf|FILE.txt
Exit status: 0 when the pages follow the rules, 1 when they differ, 2 when they cannot be read.
"""
import json
import re
import subprocess
import sys
from decimal import Decimal

HEADER = re.compile(r"Romaneio:\s*(\S*)\s+Data:.*?Nota Saída:\s*(\S*)\s+Série:")
PAGE_NUMBER = re.compile(r"Página\s+[\d.,]+\s+de\s+[\d.,]+")
NUMBER = re.compile(r"^-?\d[\d.,]*$")
# The four summed columns, and the headings that say which layout a page belongs to.
SUMMED = ("Volumes", "Peças", "Peso", "Peso Bruto")
LABEL_HEADING = "Etiqueta"


class Unreadable(Exception):
    pass


def pages_of(path):
    if path.endswith(".pdf"):
        text = subprocess.run(["pdftotext", "-layout", path, "-"], check=True, capture_output=True,
                              text=True).stdout
    else:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    pages = text.split("\f")
    if pages and not pages[-1].strip():
        pages.pop()
    return [page.split("\n") for page in pages]


def weight(text):
    """A printed weight: three decimals, whatever the separators."""
    digits = re.sub(r"[^0-9]", "", text)
    value = Decimal(int(digits)) / 1000
    return -value if text.startswith("-") else value


def plain(text):
    """A printed count: no thousands separator, so any separator is the decimal one."""
    return Decimal(text.replace(",", "."))


def summed(tokens):
    """Volumes, pieces, weight and gross weight of a line's last tokens."""
    volumes, pieces = tokens[0], tokens[1]
    return (plain(volumes), plain(pieces), weight(tokens[-2]), weight(tokens[-1]))


def headings_line(line):
    return "Descrição" in line and "Peso Bruto" in line and "ID Rastreio" in line


def body_of(number, lines):
    """The lines between the page header and the page footer."""
    end = next((i for i in range(len(lines) - 1, -1, -1) if PAGE_NUMBER.search(lines[i])), None)
    if end is None:
        raise Unreadable("page %d has no page number" % number)
    top = 0
    for i, line in enumerate(lines[:end]):
        if HEADER.search(line) or (line.strip() and NUMBER.match(line.split()[0]) and top):
            break
        if "VEN118" in line or line.strip().startswith("Etiqueta"):
            top = i + 1
    if not top:
        raise Unreadable("page %d has no page header" % number)
    return lines[top:end]


def elements(pages):
    """The report's bands as the text shows them, in order: ("header", page, load list, invoice),
    ("line", page, code or None, sums, description without its code) and ("total", page, sums)."""
    for number, lines in enumerate(pages, 1):
        if not any(line.strip() for line in lines):
            continue
        body = body_of(number, lines)
        description = None
        analytic = None
        i = 0
        while i < len(body):
            line = body[i]
            i += 1
            if not line.strip():
                continue
            header = HEADER.search(line)
            if header:
                yield ("header", number, header.group(1), header.group(2))
                while i < len(body) and not headings_line(body[i]):
                    i += 1
                if i == len(body):
                    raise Unreadable("page %d: an invoice header without column headings" % number)
                description = body[i].index("Descrição")
                analytic = LABEL_HEADING in body[i]
                i += 1
                continue
            tokens = line.split()
            if len(tokens) == 4 and all(NUMBER.match(t) for t in tokens):
                yield ("total", number, summed(tokens))
                continue
            if description is None:
                raise Unreadable("page %d: a line before any invoice header: %s" % (number, line.strip()))
            first = len(line) - len(line.lstrip())
            code = tokens[0] if first < description else None
            # Text where the description column starts, the code's column left blank.
            loose_description = code is None and first <= description + 2
            counts = tokens[-5:-3] if analytic else tokens[-4:-2]
            yield ("line", number, code, summed(counts + tokens[-2:]), loose_description)


def close(printed, expected, lines):
    """Counts equal; weights within what rounding each line to three decimals allows."""
    slack = Decimal("0.0005") * (lines + 1)
    return printed[:2] == expected[:2] and all(abs(a - b) <= slack for a, b in zip(printed[2:], expected[2:]))


class Checker:
    def __init__(self):
        self.differences = []
        self.invoices = 0
        self.reprints = 0
        self.invoices_with_reprint = 0
        self.product_totals = {"asked": 0, "printed": 0}
        self.invoice_totals = {"asked": 0, "printed": 0}
        # Invoice totals the rules ask for after a reprint that followed the last product's start,
        # by what came right after that reprint.
        self.after_reprint = {}
        # The four values and the two bands' visibility.
        self.clear_state()
        self.product_total_visible = True
        self.invoice_total_visible = True
        # Where the report stands.
        self.invoice = None
        self.load_list = None
        self.product = None
        self.sums = {"product": None, "invoice": None, "grand": None}
        self.counted = {"product": 0, "invoice": 0, "grand": 0}
        self.waiting = []
        self.reprinted = False
        self.reprint_after_last_product = None
        self.reprint_since_line = False
        self.products_after_reprint = 0

    def differ(self, page, what):
        self.differences.append({"page": page, "invoice": self.invoice, "product": self.product, "what": what})

    def add(self, sums):
        for group in self.sums:
            current = self.sums[group]
            self.sums[group] = sums if current is None else tuple(a + b for a, b in zip(current, sums))
            self.counted[group] += 1

    def restart(self, group):
        self.sums[group] = None
        self.counted[group] = 0

    def clear_state(self):
        """What the invoice header does, each time it prints."""
        self.previous_key = ""
        self.previous_load_list = ""
        self.show_product_total = False
        self.show_invoice_total = False

    def footers(self, product_ends, invoice_ends, report_ends, page):
        """Matches the totals printed since the last line with those the rules ask for here."""
        asked = []
        if product_ends and self.product_total_visible:
            asked.append(("product", "product total"))
        if invoice_ends and self.invoice_total_visible:
            asked.append(("invoice", "invoice total"))
        if report_ends:
            asked.append(("grand", "grand totals"))
        printed = [(p, s) for kind, p, s in self.waiting if kind == "total"]
        if report_ends:
            # The grand totals close the report: the last total printed, whatever equals them above.
            asked.pop()
            if printed and close(printed[-1][1], self.sums["grand"], self.counted["grand"]):
                printed.pop()
            else:
                self.differ(printed[-1][0] if printed else page, "grand totals missing")
        found = 0
        for group, name in asked:
            expected = self.sums[group]
            match = next((k for k in range(found, len(printed)) if expected is not None
                          and close(printed[k][1], expected, self.counted[group])), None)
            if match is None:
                self.differ(printed[found][0] if found < len(printed) else page, "%s missing" % name)
            else:
                for p, extra in printed[found:match]:
                    self.differ(p, self.unasked(extra))
                found = match + 1
            counts = [self.product_totals if group == "product" else self.invoice_totals]
            place = self.reprint_after_last_product
            if group == "invoice" and place:
                place = "with nothing under it" if place == "pending" else place
                counts.append(self.after_reprint.setdefault(place, {"asked": 0, "printed": 0}))
            for c in counts:
                c["asked"] += 1
                c["printed"] += match is not None
        for p, extra in printed[found:]:
            self.differ(p, self.unasked(extra))
        self.waiting = []

    def unasked(self, printed):
        for group, name in (("invoice", "invoice total"), ("product", "product total"), ("grand", "grand total")):
            if self.sums[group] is not None and close(printed, self.sums[group], self.counted[group]):
                return "%s printed where the rules hide it" % name
        return "a total printed that sums no group it closes: %s" % " ".join(str(v) for v in printed)

    def header(self, page, load_list, invoice, first_on_page):
        if invoice == self.invoice:
            if not first_on_page:
                self.differ(page, "invoice header repeated inside its page")
            self.reprints += 1
            if not self.reprinted:
                self.invoices_with_reprint += 1
            self.reprinted = True
            self.waiting.append(("reprint", page, None))
            self.reprint_since_line = True
            if self.product is not None:
                self.reprint_after_last_product = "pending"
        else:
            if self.invoice is not None:
                self.footers(True, True, False, page)
            self.invoices += 1
            self.invoice = invoice
            self.load_list = load_list
            self.product = None
            self.reprinted = False
            self.reprint_after_last_product = None
            self.reprint_since_line = False
            self.restart("invoice")
        self.clear_state()

    def line(self, page, code, sums):
        if self.invoice is None:
            self.differ(page, "a line before any invoice header")
            return
        self.note_what_followed_the_reprint("inside the last product")
        begins = self.product is None or (code is not None and code != self.product)
        if begins:
            if self.product is not None:
                self.footers(True, False, False, page)
            elif self.waiting:
                self.footers(False, False, False, page)
            if code is None:
                self.differ(page, "the invoice's first line shows no product code")
            self.product = code if code is not None else ""
            self.products_after_reprint += self.reprint_since_line
            self.restart("product")
            self.reprint_after_last_product = None
            # The product header.
            self.show_invoice_total = self.previous_load_list == self.load_list
            self.invoice_total_visible = self.show_invoice_total
        elif self.waiting:
            self.footers(False, False, False, page)
        key = self.load_list + self.product
        if (code is not None) != (key != self.previous_key):
            self.differ(page, "product code %s where the rules %s it" % (
                "printed" if code is not None else "hidden", "hide" if code is not None else "print"))
        self.show_product_total = key == self.previous_key
        self.previous_key = key
        self.previous_load_list = self.load_list
        self.product_total_visible = self.show_product_total
        self.reprint_since_line = False
        self.add(sums)

    def total(self, page, sums):
        if self.reprint_after_last_product == "pending":
            product = self.sums["product"]
            before_product_total = (not any(k == "total" for k, _, _ in self.waiting) and product is not None
                                    and self.product_total_visible and close(sums, product, self.counted["product"]))
            self.reprint_after_last_product = ("before the product total" if before_product_total
                                               else "before the invoice total")
        self.waiting.append(("total", page, sums))

    def note_what_followed_the_reprint(self, place):
        if self.reprint_after_last_product == "pending":
            self.reprint_after_last_product = place

    def end(self, page):
        if self.invoice is not None:
            self.footers(True, True, True, page)
        elif self.waiting:
            self.footers(False, False, True, page)

    def run(self, pages):
        last_page = 0
        for element in elements(pages):
            kind, page = element[0], element[1]
            first_on_page = page != last_page
            last_page = page
            if kind == "header":
                self.header(page, element[2], element[3], first_on_page)
            elif kind == "line":
                if element[4]:
                    self.differ(page, "product description printed without its code")
                self.line(page, element[2], element[3])
            else:
                self.total(page, element[2])
        self.end(last_page)

    def summary(self, pages):
        return {"pages": pages, "invoices": self.invoices, "reprints": self.reprints,
                "invoices_with_reprint": self.invoices_with_reprint,
                "products_after_reprint": self.products_after_reprint, "product_totals": self.product_totals,
                "invoice_totals": self.invoice_totals, "invoice_totals_after_reprint": self.after_reprint,
                "differences": self.differences}


def main(argv):
    args = [a for a in argv if a != "--json"]
    if len(args) != 1:
        print(__doc__.strip().split("\n\n")[-1], file=sys.stderr)
        return 2
    try:
        pages = pages_of(args[0])
        checker = Checker()
        checker.run(pages)
    except (Unreadable, OSError, subprocess.CalledProcessError, ValueError, ArithmeticError) as e:
        print("confere_bandas: %s" % e, file=sys.stderr)
        return 2
    result = checker.summary(len(pages))
    if "--json" in argv:
        json.dump(result, sys.stdout, ensure_ascii=False, indent=1)
        print()
    else:
        for d in result["differences"]:
            print("page %(page)s, invoice %(invoice)s, product %(product)s: %(what)s" % d)
        print("%d pages, %d invoices, %d with a reprinted header (%d reprints); invoice totals: %d asked, "
              "%d printed; product totals: %d asked, %d printed; %d differences"
              % (result["pages"], result["invoices"], result["invoices_with_reprint"], result["reprints"],
                 result["invoice_totals"]["asked"], result["invoice_totals"]["printed"],
                 result["product_totals"]["asked"], result["product_totals"]["printed"],
                 len(result["differences"])))
        for place, counts in sorted(result["invoice_totals_after_reprint"].items()):
            print("  after a reprint %s: %d asked, %d printed" % (place, counts["asked"], counts["printed"]))
    return 1 if result["differences"] else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
