#include "IniInvariants.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <random>

using dravik::testing::IniInvariants;

namespace {

// The same inputs on every run: a failure names the input that broke, and
// the next run meets it again.
constexpr std::mt19937::result_type randomSeed = 20240608;
constexpr int inputCount = 20000;
// Mutated inputs are mutated further; the pool is bounded so that inputs
// stay the size of real settings files.
constexpr qsizetype poolLimit = 256;
constexpr qsizetype inputSizeLimit = 8192;

// Pieces of settings files that are worth inserting: what the reader looks
// for, what editors leave behind, and bytes that are not UTF-8.
const QList<QByteArray> &fragments()
{
    static const QList<QByteArray> pieces = {
        "[",
        "]",
        "=",
        "\n",
        "\r\n",
        "\r",
        ";",
        "#",
        " ",
        "\t",
        "\xEF\xBB\xBF",
        "[Norvane]\n",
        "[NORVANE]\r\n",
        "[Interbase] trailing\n",
        "[a[1]]\n",
        "[A]\n",
        "[]\n",
        "Password=",
        "Database = x = y",
        "Trim Char=True\n",
        "=v\n",
        "\xE5\xAD\x97\xE8\xBB\x8C",
        "\xFF",
        "\xC3",
        "\xE5\xAD",
        QByteArray(1, '\0'),
        "\xED\xA0\x80",
    };
    return pieces;
}

// Shipped settings files and the odd but legal shapes users save them in;
// empty when the shipped files cannot be read.
QList<QByteArray> seedCorpus()
{
    QList<QByteArray> seeds;
    const QDir examples(QStringLiteral(DRAVIK_SETTINGS_EXAMPLES));
    for (const QString &name : examples.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
        QFile file(examples.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            seeds.append(file.readAll());
    }
    if (seeds.isEmpty())
        return seeds;
    QByteArray windows = seeds.first();
    windows.replace("\n", "\r\n");
    seeds.append("\xEF\xBB\xBF" + windows);
    seeds.append("[Norvane]\n Database = a=b=c \nDatabase=second\n[Norvane]\nUser_Name=\n"
                 "Trim Char = True\n[Interbase] ; driver\nVendorLib=libfbclient.so.2\n");
    return seeds;
}

class Mutator {
public:
    explicit Mutator(std::mt19937::result_type seed) : m_random(seed) {}

    qsizetype below(qsizetype bound) { return std::uniform_int_distribution<qsizetype>(0, bound - 1)(m_random); }

    // One to eight edits of `input`: bytes flipped, inserted or deleted,
    // fragments inserted, a stretch repeated (duplicate keys and sections),
    // or the rest spliced from `other`.
    QByteArray mutate(QByteArray input, const QByteArray &other)
    {
        const qsizetype edits = 1 + below(8);
        for (qsizetype edit = 0; edit < edits; ++edit) {
            const qsizetype at = below(input.size() + 1);
            switch (below(6)) {
            case 0:
                if (at < input.size())
                    input[at] = char(input[at] ^ (1 << below(8)));
                break;
            case 1:
                input.insert(at, char(below(256)));
                break;
            case 2:
                input.remove(at, 1 + below(16));
                break;
            case 3:
                input.insert(at, fragments()[below(fragments().size())]);
                break;
            case 4:
                input.insert(below(input.size() + 1), input.mid(at, 1 + below(200)));
                break;
            case 5:
                input = input.left(at) + other.mid(below(other.size() + 1));
                break;
            }
        }
        return input.left(inputSizeLimit);
    }

private:
    std::mt19937 m_random;
};

} // namespace

class TestIniRandomInput : public QObject {
    Q_OBJECT

private slots:
    // Every input keeps the reader's promises; a crash or a hang ends the
    // test here (or under the sanitizers, at the bad access).
    void mutatedSettingsFilesKeepInvariants()
    {
        QList<QByteArray> pool = seedCorpus();
        QVERIFY2(!pool.isEmpty(), "no settings files in " DRAVIK_SETTINGS_EXAMPLES);
        const qsizetype seedCount = pool.size();
        Mutator mutator(randomSeed);
        qsizetype entriesChecked = 0;
        for (int input = 0; input < inputCount; ++input) {
            const QByteArray &base = pool[mutator.below(pool.size())];
            const QByteArray &other = pool[mutator.below(pool.size())];
            const QByteArray text = mutator.mutate(base, other);
            const QByteArray tail = mutator.mutate(other, base);
            const QString failure = IniInvariants::violation(text, tail, entriesChecked);
            if (!failure.isEmpty()) {
                QFAIL(qPrintable(QStringLiteral("input %1 (seed %2): %3\ntext: %4\ntail: %5")
                                     .arg(input)
                                     .arg(randomSeed)
                                     .arg(failure, QString::fromLatin1(text.toPercentEncoding()),
                                          QString::fromLatin1(tail.toPercentEncoding()))));
            }
            if (pool.size() < poolLimit)
                pool.append(text);
            else
                pool[seedCount + mutator.below(poolLimit - seedCount)] = text;
        }
        qInfo("random inputs: %d from %lld seeds; entries checked: %lld", inputCount, qlonglong(seedCount),
              qlonglong(entriesChecked));
    }
};

QTEST_APPLESS_MAIN(TestIniRandomInput)
#include "tst_ini_random_input.moc"
