#include "AdditionalResourcePackage.h"

#include "QXLogging.h"

#include <QByteArray>
#include <QFile>
#include <QResource>

namespace {

struct Package
{
    QByteArray data; // must outlive the registration
    bool mounted = false;
    bool tried = false;
};

Package &package()
{
    static Package instance;
    return instance;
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

bool AdditionalResourcePackage::isMounted()
{
    return package().mounted;
}
