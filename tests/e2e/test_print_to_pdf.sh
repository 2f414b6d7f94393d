#!/usr/bin/env bash
# "--print-to-pdf" lays a tab-separated file out in two columns as a PDF, every line in order
# with its tabs expanded, and fails clearly when it cannot.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

lines=300
for i in $(seq 1 "$lines"); do printf 'r%d\tc%d\tend\n' "$i" "$i"; done > "$WORK/table.tsv"

"$QUILLPAD" --print-to-pdf "$WORK/out.pdf" --columns 2 "$WORK/table.tsv" || fail "printing failed"
pdfinfo "$WORK/out.pdf" > "$WORK/info.txt"
pages=$(sed -n 's/^Pages: *//p' "$WORK/info.txt")
grep -q '^Title: *table.tsv$' "$WORK/info.txt" || fail "the PDF is not named after the file"
grep -q '^Page size: .*(A4)$' "$WORK/info.txt" || fail "not the locale's A4 paper: $(grep 'Page size' "$WORK/info.txt")"

# Each text line of the layout holds a row of the left column and one of the right; pages are
# separated by form feeds. Read back the order the lines were printed in. The layout's gaps are
# only roughly as wide as on the page, so the tab stops are checked on the words' positions.
pdftotext -layout "$WORK/out.pdf" "$WORK/out.txt"
pdftotext -bbox "$WORK/out.pdf" "$WORK/words.html"
python3 - "$WORK/out.txt" "$WORK/words.html" "$lines" "$pages" <<'PY' || fail "the printed text is not the file's"
import re, sys
text, words = open(sys.argv[1]).read(), open(sys.argv[2]).read()
lines, pages = int(sys.argv[3]), int(sys.argv[4])
row = re.compile(r"r(\d+) +c(\d+) +end")
order, rows_on_first = [], 0
for n, page in enumerate(text.split("\f")):
    left, right = [], []
    for line in page.splitlines():
        found = row.findall(line)
        assert len(found) <= 2, line
        if found: left.append(found[0])
        if len(found) > 1: right.append(found[1])
    if n == 0: rows_on_first = len(left) + len(right)
    order += left + right
want = [(str(i), str(i)) for i in range(1, lines + 1)]
assert order == want, "first difference at line %d" % next(i for i, (x, y) in enumerate(zip(order + [None] * lines, want)) if x != y)
assert pages == -(-lines // rows_on_first) and pages > 1, (pages, rows_on_first)
# Every "rN" starts a row whose "cN" lies 8 cells and whose "end" 16 cells to its right.
checked = 0
for page in words.split("<page")[1:]:
    boxes = [(float(a), float(b), float(c), t) for a, b, c, t in
             re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>', page)]
    cell = next(b[2] - b[0] for b in boxes if b[3] == "end") / 3
    for x, y, _, t in boxes:
        if not t.startswith("r"): continue
        after = sorted(b for b in boxes if abs(b[1] - y) < 1 and b[0] > x)
        c, e = after[0], after[1]
        assert c[3] == "c" + t[1:] and e[3] == "end", (t, c, e)
        assert round((c[0] - x) / cell) == 8 and round((e[0] - x) / cell) == 16, (t, c[0] - x, e[0] - x, cell)
        checked += 1
assert checked == lines, checked
PY

# Failures: a message on standard error, a non-zero status and no file left behind.
if "$QUILLPAD" --print-to-pdf "$WORK/none.pdf" "$WORK/missing.tsv" 2> "$WORK/err.txt"; then fail "a missing file printed"; fi
grep -q 'missing.tsv' "$WORK/err.txt" || fail "no message names the missing file: $(cat "$WORK/err.txt")"
[ ! -e "$WORK/none.pdf" ] || fail "a PDF was left for a missing file"
if "$QUILLPAD" --print-to-pdf "$WORK/no/such/dir/out.pdf" "$WORK/table.tsv" 2> "$WORK/err.txt"; then fail "printed into a missing directory"; fi
grep -q 'Cannot write' "$WORK/err.txt" || fail "no message for an unwritable PDF: $(cat "$WORK/err.txt")"
if "$QUILLPAD" --print-to-pdf "$WORK/out.pdf" 2> "$WORK/err.txt"; then fail "printed without a file"; fi
grep -q 'Usage: quillpad --print-to-pdf' "$WORK/err.txt" || fail "no usage for a short command line"
echo PASS
