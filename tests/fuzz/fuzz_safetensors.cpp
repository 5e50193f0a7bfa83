// The safetensors reader: any file is indexed or refused with
// std::runtime_error, and every tensor it indexes reads within the file.
#include "FuzzScratch.h"
#include "SafeTensors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::filesystem::path file = [] {
        std::atexit([] { std::filesystem::remove(fuzzScratch("input.safetensors")); });
        return fuzzScratch("input.safetensors");
    }();
    if (FILE *out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    try {
        const koutou::neural::SafeTensorsFile tensors(file);
        for (const auto &[name, entry] : tensors.entries()) {
            if (entry.elements() <= 1 << 20) {
                tensors.readFloats(name);
            }
        }
    } catch (const std::runtime_error &) {
    }
    return 0;
}
