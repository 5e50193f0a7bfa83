#pragma once

#include "HttpMessage.h"

namespace koutou {

// Honours a "Range: bytes=..." field of a GET on a reply of 200 with the
// whole file: one range gives 206 with that slice, a range past the end 416;
// a list of ranges (or anything not understood) is ignored and the whole
// file goes out, so no reply is ever larger than the file.
void applyByteRange(const HttpRequest &request, HttpResponse &response);

} // namespace koutou
