// dravik-bench-fixture <rows>: fills the empty table INV_WORD of
// $BENCH_DATABASE with <rows> invoice tracks such as the invoicing program
// writes: years 100-115, months 01-12, two capital letters, USE_KEY, INV_USE
// and INV_NOE filled. Each track stands once in its period, as the table's
// unique index wants: the rows past the 129,792 tracks those years hold go
// to the years after them. The server generates the rows (EXECUTE BLOCK),
// one block per 100,000 rows, so a million rows load in seconds.

#include "RawFirebird.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: dravik-bench-fixture <rows> (database in BENCH_DATABASE, password in BENCH_PASSWORD)\n");
        return 2;
    }
    const long rows = std::strtol(argv[1], nullptr, 10);
    auto database = dravik::bench::RawFirebird::asTheWindow();
    constexpr long block = 100000;
    for (long first = 0; first < rows; first += block) {
        const long last = std::min(rows, first + block);
        database.run("execute block as\n"
                     "declare i integer = " +
                     QByteArray::number(first) +
                     ";\n"
                     "begin\n"
                     "  while (i < " +
                     QByteArray::number(last) +
                     ") do begin\n"
                     "    insert into INV_WORD (YY, MM, INV_WORD, USE_KEY, INV_USE, INV_NOE) values (\n"
                     "      cast(100 + mod(:i, 16) + 16 * (:i / 129792) as varchar(4)),\n"
                     "      lpad(cast(1 + mod(:i / 16, 12) as varchar(2)), 2, '0'),\n"
                     "      ascii_char(65 + mod(:i / 192, 26)) || ascii_char(65 + mod(:i / 4992, 26)),\n"
                     "      lpad(cast(1 + mod(:i / 7, 99) as varchar(2)), 2, '0'),\n"
                     "      lpad(cast(1 + mod(:i, 1000) * 50 as varchar(8)), 8, '0'),\n"
                     "      lpad(cast(50 + mod(:i, 1000) * 50 as varchar(8)), 8, '0'));\n"
                     "    i = i + 1;\n"
                     "  end\n"
                     "end");
    }
    return 0;
}
