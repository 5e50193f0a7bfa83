/*
 * Holds the out-of-line destructor of the abstract host interface.
 */
#include "AppPlugin.h"

AppPlugin::~AppPlugin() = default;
