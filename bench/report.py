"""Turns the SAMPLE lines of a scripts/bench run into its table and last line.

usage: report.py SAMPLES SIZE...
"""
import collections
import sys


def quantile(values, q):
    # Nearest rank: a value that was actually measured.
    ordered = sorted(values)
    rank = max(1, min(len(ordered), int(q * len(ordered) + 0.999999)))
    return ordered[rank - 1]


samples = collections.defaultdict(list)
with open(sys.argv[1]) as lines:
    for line in lines:
        parts = line.split()
        if len(parts) == 3 and parts[0] == "SAMPLE":
            samples[parts[1]].append(float(parts[2]))
sizes = [int(size) for size in sys.argv[2:]]


def med(name):
    return quantile(samples[name], 0.5)


def cell(name):
    values = samples[name]
    return f"{quantile(values, 0.5):9.2f} {quantile(values, 0.9):9.2f}" if values else f"{'-':>9} {'-':>9}"


def ratio(ours, theirs):
    return med(ours) / med(theirs) if samples[ours] and samples[theirs] else float("nan")


rows = []
for engine in ("tcp", "embedded"):
    for size in sizes:
        rows.append((f"open, {engine}, {size:,} rows", f"open_window_{engine}_{size}", f"open_raw_{engine}_{size}"))
for size in sizes:
    rows.append((f"save one row, tcp, {size:,} rows", f"save_window_tcp_{size}", f"save_raw_tcp_{size}"))
rows.append(("start-up, embedded, empty table", "startup_window", "startup_bare"))
# Informative: the bare client with its insert prepared once, as the window
# saved before every change was compiled against the table as it stands.
informative = [(f"save raw prepared once, {size:,} rows", f"save_window_tcp_{size}",
                f"save_raw_prepared_tcp_{size}") for size in sizes]

print(f"{'scenario (ms)':38} {'window':>9} {'p90':>9}   {'raw':>9} {'p90':>9}   {'ratio':>6}  n")
for title, ours, theirs in rows:
    print(f"{title:38} {cell(ours)}   {cell(theirs)}   {ratio(ours, theirs):6.2f}  {len(samples[ours])}")

for title, ours, theirs in informative:
    print(f"{title:38} {cell(ours)}   {cell(theirs)}   {ratio(ours, theirs):6.2f}  {len(samples[theirs])}")

# Informative, not a ratio of the summary: the bare dialog with one label of
# Chinese text pays what any Qt window pays for its first text.
print(f"{'start-up, bare dialog with one label':38} {cell('startup_label')}   {cell('startup_bare')}   "
      f"{ratio('startup_label', 'startup_bare'):6.2f}  {len(samples['startup_label'])}")

print()
print(f"{'memory (peak RSS, tcp)':38} {'MB':>9} {'B/row':>9}   {'values B/row':>12} {'target B/row':>12}")
empty = med("peak_rss_tcp_0")
per_row = {}
for size in sizes:
    rss = med(f"peak_rss_tcp_{size}")
    per_row[size] = (rss - empty) / size
    values = med(f"values_bytes_tcp_{size}") / size
    print(f"{f'{size:,} rows':38} {rss / 1e6:9.1f} {per_row[size]:9.1f}   {values:12.1f} {1.5 * values + 64:12.1f}")
print(f"{'empty table':38} {empty / 1e6:9.1f}")

largest = sizes[-1]
print()
print(f"navigation at {largest:,} rows (ms, median / p90): "
      f"Ctrl+End {cell(f'ctrl_end_tcp_{largest}').split()[0]} / {cell(f'ctrl_end_tcp_{largest}').split()[1]}, "
      f"Page Down {cell(f'page_down_tcp_{largest}').split()[0]} / {cell(f'page_down_tcp_{largest}').split()[1]}; "
      f"busy pointer while reading: {'yes' if med(f'busy_pointer_tcp_{largest}') else 'NO'}")

large = [size for size in sizes if size >= 100000] or sizes
open_ratio = max(ratio(f"open_window_tcp_{size}", f"open_raw_tcp_{size}") for size in large)
save_ratio = max(ratio(f"save_window_tcp_{size}", f"save_raw_tcp_{size}") for size in sizes)
growth = med(f"save_window_tcp_{largest}") / med(f"save_window_tcp_{sizes[0]}")
print()
print("open: worst TCP ratio at 100k rows and more; save: worst ratio over the sizes; "
      f"growth: window save at {largest:,} / at {sizes[0]:,} rows")
print(f"open={open_ratio:.2f} save={save_ratio:.2f} start={ratio('startup_window', 'startup_bare'):.2f} "
      f"mem_per_row={per_row[largest]:.0f} growth={growth:.2f}")
