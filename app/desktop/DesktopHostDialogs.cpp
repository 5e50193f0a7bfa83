/*
 * Gives the interface's virtual destructor its one definition, outside the header.
 */
#include "DesktopHostDialogs.h"

DesktopHostDialogs::~DesktopHostDialogs() = default;
