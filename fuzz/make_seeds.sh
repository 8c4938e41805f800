#!/usr/bin/env bash
# Makes the fuzz targets' seed corpus in tests/data/fuzz-seeds/: result folders made by real
# encryptions (one per built-in table and code page) and hand-made damaged ones for
# read_folder, texts of every shape for text_scan. Code numbers are drawn afresh by every
# encryption, so each run of this script gives other real seeds; the committed ones are
# simply those of its last run.
#
#   bash fuzz/make_seeds.sh [path/to/yanzhou-cli]     (default: build/linux/src/cli/yanzhou-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
cli="$(realpath "${1:-build/linux/src/cli/yanzhou-cli}")"
[[ -x $cli ]] || { echo "no yanzhou-cli at $cli; build it first" >&2; exit 1; }
out=tests/data/fuzz-seeds
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rm -rf "$out/read_folder" "$out/text_scan"
mkdir -p "$out/read_folder" "$out/text_scan"

# Real result folders: each text under its code page, encrypted until every table has
# been used once for the first text.
real="$work/real"
mkdir -p "$real"
encrypt() {  # code page, text -> prints the result folder
  (cd "$work" && printf '%s' "$2" | LANG=C.UTF-8 "$cli" encrypt --quiet --code-page "$1")
}
table_of() { od -An -tu4 -N4 "$1/Select.dat" | tr -d ' '; }
declare -A seen=()
for _ in $(seq 1 40); do
  folder="$(encrypt 936 '你好1')"
  table="$(table_of "$folder")"
  if [[ -z ${seen[$table]:-} ]]; then
    seen[$table]=1
    cp -r "$folder" "$real/936-table$table-nihao1"
  fi
  ((${#seen[@]} == 3)) && break
done
cp -r "$(encrypt 936 $'砚舟加解密\r\n第二行，全角标点。　空格 and ASCII 123\r\n')" "$real/936-two-lines"
cp -r "$(encrypt 932 '日本語のテキスト、カタカナ。')" "$real/932-kana"
cp -r "$(encrypt 950 '繁體中文：測試')" "$real/950-traditional"
cp -r "$(encrypt 1252 'Café naïve €5')" "$real/1252-western"

python3 - "$real" "$out" <<'PYTHON'
import os, struct, sys

real, out = sys.argv[1], sys.argv[2]
code_pages = [936, 1252, 932, 950, 949, 1258, 874, 1251]  # as the fuzz target numbers them

def folder_input(select=b"", encode=b"", data=b"", code_page=936, missing=""):
    flags = code_pages.index(code_page) << 3
    if missing:
        flags |= 0x80 | sum({"select": 1, "encode": 2, "data": 4}[m] for m in missing.split(","))
    return bytes([flags]) + struct.pack("<II", len(select), len(encode)) + select + encode + data

def put(name, content):
    with open(os.path.join(out, "read_folder", name), "wb") as f:
        f.write(content)

def read(folder, name):
    with open(os.path.join(real, folder, name), "rb") as f:
        return f.read()

def sparse(encode, data):
    """Encode.dat with 0 in every slot that Data.dat does not use: the text stays the same,
    and the file packs small in the repository."""
    used = {data[at:at + 4] for at in range(0, len(data) - 7, 8)}
    zero = b"\0\0\0\0"
    return b"".join(encode[i:i + 4] if encode[i:i + 4] in used else zero
                    for i in range(0, len(encode), 4))

# Whole real folders for the three tables; the others with a sparse Encode.dat.
for folder in sorted(os.listdir(real)):
    page = int(folder.split("-")[0])
    s, e, d = read(folder, "Select.dat"), read(folder, "Encode.dat"), read(folder, "Data.dat")
    if "table" in folder:
        put("real-" + folder, folder_input(s, e, d, page))
    else:
        put("real-sparse-" + folder, folder_input(s, sparse(e, d), d, page))

# Hand-made damage, on a short code-number list unless the damage needs a long one.
sel = lambda table, length: struct.pack("<ii", table, length)
codes = lambda n, base=1000: b"".join(struct.pack("<i", base + i) for i in range(n))
code = lambda number: struct.pack("<i", number) + b"\0\0\0\0"
raw = lambda data, length=None: b"\xff\xff\xff\xff" + bytes([len(data) if length is None else length]) + data.ljust(3, b"\0")[:3]

s, e, d = read("936-two-lines", "Select.dat"), read("936-two-lines", "Encode.dat"), read("936-two-lines", "Data.dat")
put("damaged-empty", b"")
put("damaged-select-without-whole-record", folder_input(b"\x01\0\0\0", codes(4), code(1000)))
put("damaged-two-select-records", folder_input(sel(1, 99) + sel(2, 2), codes(4), code(1000) + code(1001)))
put("damaged-select-trailing-bytes", folder_input(sel(0, 1) + b"\x02\0\0\0", codes(8), code(1005)))
put("damaged-selector-3", folder_input(sel(3, 1), codes(4), code(1000)))
put("damaged-selector-negative", folder_input(sel(-1, 1), codes(4), code(1000)))
put("damaged-negative-length", folder_input(sel(0, -5), codes(4), raw(b"x")))
put("damaged-short-encode-code-0", folder_input(sel(0, 2), codes(100), code(0) + code(1099)))
put("damaged-encode-past-last-slot", folder_input(sel(0, 1), codes(20985), code(1000 + 20984)))
put("damaged-duplicate-code-numbers", folder_input(sel(1, 2), codes(3) + codes(3), code(1001) + code(1002)))
put("damaged-unknown-code-number", folder_input(sel(2, 2), codes(4), code(7) + code(-2)))
put("damaged-raw-length-200", folder_input(sel(0, 1), codes(4), raw(b"ab", 200)))
put("damaged-raw-length-3", folder_input(sel(0, 1), codes(4), raw(b"abc", 3)))
put("damaged-raw-empty", folder_input(sel(0, 1), codes(4), raw(b"")))
put("damaged-raw-broken-double-byte", folder_input(sel(0, 3), codes(4), raw(b"\x81") + raw(b"\xff\xff") + raw(b"\x80")))
put("damaged-raw-1258-combining", folder_input(sel(0, 2), codes(4), raw(b"a\xcc") + raw(b"\xde"), 1258))
put("damaged-data-trailing-bytes", folder_input(sel(0, 1), codes(4), raw(b"1") + b"\xff\xff\xff\xff"))
put("damaged-more-records-than-length", folder_input(sel(0, 1), codes(4), raw(b"a") + raw(b"b")))
put("damaged-real-data-cut-mid-record", folder_input(s, sparse(e, d), d[: len(d) // 2 + 3]))
put("damaged-real-other-table", folder_input(sel((struct.unpack("<i", s[:4])[0] + 1) % 3, 5), sparse(e, d), d))
put("missing-select", folder_input(sel(0, 1), codes(4), code(1000), missing="select"))
put("missing-encode", folder_input(sel(0, 1), codes(4), code(1000), missing="encode"))
put("missing-data", folder_input(sel(0, 1), codes(4), code(1000), missing="data"))
put("missing-everything", folder_input(missing="select,encode,data"))

# Texts for the scan: header (table, whether the length is given, the length), UTF-16 LE.
def text_input(text, table=0, length=None):
    flags = table | (4 if length is not None else 0)
    body = text.encode("utf-16-le", "surrogatepass")
    return bytes([flags]) + struct.pack("<H", length or 0) + body

texts = {
    "cjk-run": ("砚舟加解密工具", 0, None),
    "ideographic-space-between-cjk": ("中\u3000国", 1, None),
    "ideographic-space-at-line-start": ("\u3000中", 2, None),
    "ideographic-space-at-line-end": ("中\u3000", 0, None),
    "second-line-starts-with-lone-unit": ("a\r\n\u3000中", 0, None),
    "tab-between-cjk": ("中\t国", 1, None),
    "surrogate-pair": ("x\U0001F600中", 0, None),
    "lone-surrogate": ("\ud800中\udc00", 2, None),
    "nul-hides-cjk": ("ab\0中文", 0, None),
    "lone-cr-and-lf": ("a\rb\nc中\r", 0, None),
    "final-line-break": ("ab\r\n", 1, None),
    "empty-lines": ("x\r\n\r\n\r\ny", 2, None),
    "digits-and-punctuation": ("1,2.3;中：4", 0, None),
    "cjk-edges": ("\u4dff\u4e00\u9fa5\u9fa6", 0, None),
    "length-shorter-than-text": ("abcdef\r\ngh中", 0, 3),
    "length-longer-than-text": ("ab中", 1, 9),
    "length-zero": ("中文", 2, 0),
    "own-table": ("ab\u3000中xa中b", 3, None),
    "own-table-short-length": ("zz中z\r\nz", 3, 4),
}
for name, (text, table, length) in texts.items():
    with open(os.path.join(out, "text_scan", name), "wb") as f:
        f.write(text_input(text, table, length))
PYTHON
echo "seeds: $(ls "$out/read_folder" | wc -l) folders, $(ls "$out/text_scan" | wc -l) texts in $out"
