// Opens the probe library given on the command line and asks it to load both
// skins from its own resources. Exit code 0 when it could.

#include "SkinResourceProbe.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <dlfcn.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    if (QFile::exists(QStringLiteral(":/skins/jade/SKIN.INI"))) {
        std::fprintf(stderr, "the skins are already reachable before the library is loaded\n");
        return 1;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    const auto probe = reinterpret_cast<decltype(&loadBothSkins)>(dlsym(library, "loadBothSkins"));
    const int result = probe ? probe() : 1;
    dlclose(library);
    return result;
}
