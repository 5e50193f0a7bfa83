#include "AdditionalResourcePackage.h"

#include "QXLogging.h"

#include <QByteArray>
#include <QFile>
#include <QResource>

namespace {

struct Package
{
    QByteArray data; // read by the resource system until the process ends
    bool mounted = false;
    bool tried = false;
};

Package &package()
{
    // Never destroyed: the mounted resources may be read during exit.
    static auto *instance = new Package;
    return *instance;
}

} // namespace

bool AdditionalResourcePackage::mount()
{
    Package &pkg = package();
    if (pkg.tried) {
        return pkg.mounted;
    }
    pkg.tried = true;
    QFile file(QString::fromLatin1(PackagePath));
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(lcShell) << "additional resource package not found";
        return false;
    }
    pkg.data = file.readAll();
    pkg.mounted = QResource::registerResource(reinterpret_cast<const uchar *>(pkg.data.constData()),
                                              QString::fromLatin1(MountRoot));
    qCInfo(lcShell) << "additional resource package mounted:" << pkg.mounted;
    return pkg.mounted;
}
