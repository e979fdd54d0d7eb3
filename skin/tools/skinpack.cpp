// skinpack: packs a skin folder (SKIN.INI and its pictures) into the
// compressed block a TbsCompressedStoredSkin reads; run by the build.
//
//   skinpack <skin folder> <output block>

#include "skin/SkinBlock.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: skinpack <skin folder> <output block>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    dravik::SkinFiles files;
    for (const QString &name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            err << "cannot read " << file.fileName() << "\n";
            return 1;
        }
        files.insert(name, file.readAll());
    }
    const QString description = QStringLiteral("SKIN.INI");
    if (!files.contains(description)) {
        err << folder.path() << " holds no " << description << "\n";
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    const QByteArray block = dravik::packSkinBlock(files, description);
    if (!out.open(QIODevice::WriteOnly) || out.write(block) != block.size()) {
        err << "cannot write " << out.fileName() << "\n";
        return 1;
    }
    return 0;
}
