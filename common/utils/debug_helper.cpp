/*
 * Writes a byte buffer to a file that closes itself on return; null data or a length below 1
 * leaves it empty and still gives true.
 */
#include "common/utils/debug_helper.h"

#include <cstdio>
#include <memory>

namespace ZMedia {

bool DebugHelper::save_data_to_file(const std::string &path, const char *data, int length) {
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    if (data && length > 0)
        std::fwrite(data, 1, static_cast<size_t>(length), file.get());
    return true;
}

}  // namespace ZMedia
