#pragma once

#include <QString>

// The additional resource package: a compiled resource file packaged inside
// the app, mounted once at start under ":/koutou-extra". It holds the texts
// of the service agreement and the privacy policy shown on the desktop.
// Whether it mounts does not matter to the start; readers fall back.
class AdditionalResourcePackage
{
public:
    static constexpr const char *PackagePath = ":/Koutou/assets/koutou-extra.rcc";
    static constexpr const char *MountRoot = "/koutou-extra";

    // Mounts the package once per process; true when it is mounted.
    static bool mount();
};
